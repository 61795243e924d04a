/*
 * Gives an object its movement and answers questions about it later. SetObjectMovement looks up
 * the record in the definition's list, then starts either a plug-in instance or the routines of a
 * built-in type, and falls back to the static movement when no record is found. The resulting type
 * and routine live in the object's motion part, where the release and direction functions read
 * them.
 */
#include "objects/movements/movement_framework.h"

#include <cstring>

#include "events/object_info.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/plugin_movement.h"
#include "qvx/movement_plugins.h"
#include "runner/cycle/random_generator.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The plug-in object the runtime stored in a type-14 record at load; the
// bytes are only an object when the record reaches the plug-in's data.
CMovementPlugin* StoredPlugin(const MovementRecord& record) {
  // The pointer sits at byte 12, ahead of the plug-in's data at 26, so a shorter record is
  // refused. It is copied bytewise because that offset need not suit a pointer's alignment.
  if (record.size < kMovementPluginData) return nullptr;
  CMovementPlugin* plugin = nullptr;
  std::memcpy(&plugin, record.bytes + kMovementPluginObject, sizeof plugin);
  return plugin;
}

// Instance, direction and step routine are in place before Init runs, so whatever Init changes in
// them stays. False leaves the motion untouched.
bool StartPluginInstance(ObjectHeader* object, const MovementRecord& record) {
  CMovementPlugin* plugin = StoredPlugin(record);
  CMovementInstance* instance = plugin ? plugin->NewInstance() : nullptr;
  if (!instance) return false;
  ObjectMotion& motion = *MotionOf(object);
  motion.movementInstance = instance;
  motion.direction = 0;
  motion.movementRoutine = PluginMovementStep;
  instance->Init(plugin, object);
  return true;
}

}  // namespace

void SetUpObjectMotion(ObjectMotion& motion) {
  motion.movementRoutine = EmptyMotionRoutine;
  motion.animationRoutine = SaveStateAndAnimate;
  motion.scaleX = 1.0f;
  motion.scaleY = 1.0f;
  motion.movementType = kNoMovement;
}

void SetObjectMovement(std::int32_t n, ObjectHeader* object, const std::uint8_t* properties,
                       const ObjectCreateParams* params) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement* movement = MovementOf(object);
  // Without params the object keeps the direction it had, which matters when the movement changes
  // during play.
  if (params) motion.direction = params->direction;
  if (movement && object->objectInfo) movement->wrapSides = object->objectInfo->wrapSides;
  // Cleared first, so that a failed lookup is still seen as no movement at the end.
  motion.movementType = kNoMovement;

  MovementListEntry entry{};
  if (n == -1) {
    if (const MovementTypeRoutines* launched = MovementTypeRoutinesOf(kLaunchedMovement); launched && launched->setUp)
      launched->setUp(object, MovementRecord{nullptr, 0});
    if (movement) movement->index = 0;
    motion.movementType = kLaunchedMovement;
  } else if (FindMovement(properties, n, entry)) {
    const MovementRecord& record = entry.record;
    if (movement) movement->index = n;
    const std::int32_t type = Load<std::uint16_t>(record.bytes + kMovementType);
    motion.movementType = type;
    // A plug-in movement that can't start goes on below, to the set-up of its type's table entry.
    if (type != kPluginMovement || !StartPluginInstance(object, record)) {
      // A direction of 32 or more asks for a random pick from the record's mask of initial
      // directions.
      if (motion.direction >= kDirections) {
        motion.direction =
            RandomBitOfMask(*object->runHeader, Load<std::uint32_t>(record.bytes + kMovementInitialDirections));
      }
      // A direction from the data indexes the direction tables.
      motion.direction &= kDirections - 1;
      const MovementTypeRoutines* routines = MovementTypeRoutinesOf(type);
      if (routines && routines->setUp) routines->setUp(object, record);
    }
  }
  // The type stays -1 here although the static step runs, so a later look-up by type finds no
  // routines.
  if (motion.movementType == kNoMovement) {
    SetUpStaticMovement(object, MovementRecord{nullptr, 0});
    motion.direction = 0;
  }
}

// Finds the release routine by the current type. SetObjectMovement overwrites that type without
// calling release, so this has to run before it.
void FreeObjectMovement(ObjectHeader* object) {
  if (!(object->flags & kObjectHasMovement)) return;
  const MovementTypeRoutines* routines = MovementTypeRoutinesOf(MotionOf(object)->movementType);
  if (routines && routines->release) routines->release(object);
}

std::int32_t GetObjectDirection(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  if (motion.movementType == kPluginMovement) {
    // The mask brings the instance's answer into 0 to 31. In other modes the stored direction
    // counts.
    if (CMovementInstance* instance = PluginInstanceOf(object); instance && instance->DirectionMode() >= kInstanceKeepsDirection)
      return static_cast<std::int32_t>(instance->GetDirection(object) & (kDirections - 1));
  }
  return motion.direction;
}

// MoveObjectBySpeed raises the stamp on each call, so this turns false once another object has
// moved that way. The step number is cut to 16 bits to compare with the stamp.
bool MadeLastMovementStep(ObjectHeader* object) {
  const ObjectMovement* movement = MovementOf(object);
  return movement && static_cast<std::uint16_t>(movement->stepNumber) == object->runHeader->state->cycleStamp;
}

}  // namespace qvx::player
