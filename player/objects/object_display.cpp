// Redisplaying objects: one at once, those that changed in the game cycle,
// all of them after the window was rebuilt, and the background objects'
// request to redraw the layers.
#include "objects/extension_slots.h"
#include "objects/object_instances.h"
#include "objects/object_walk.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"
#include "runner/data/unaligned.h"
#include "shell/current_application.h"

namespace qvx::player {

namespace {

// Objects with a movement, animations, the 0x80 focus bit or a sprite.
constexpr std::uint32_t kRedisplayedAfterRebuild = 0x02B0;

// Obstacle types of the second flag word (bits 4-5).
constexpr std::uint16_t kObstacleTypeShift = 4;
constexpr std::uint16_t kExtensionObstacle = 1;
constexpr std::uint16_t kExtensionPlatform = 2;
constexpr std::uint16_t kExtensionNoObstacle = 3;

}  // namespace

void RedisplayObject(ObjectHeader* object) {
  if (object->display) object->display(object);
  if (object->flags & kObjectHasMotion) MotionOf(object)->changed = 1;
}

Word QVX_STDCALL CallDisplayRoutine(ObjectHeader* object, Word, Word) {
  if (!object) return 0;
  ScopedCurrentApplication current(object->runHeader->application);
  RedisplayObject(object);
  return 0;
}

void DisplayChangedObjects(RunHeader& header) {
  ForEachLiveObject(header, [](ObjectHeader& object) {
    if (!(object.flags & kObjectHasMotion)) return;
    ObjectMotion* motion = MotionOf(&object);
    if (!motion->changed) return;
    if (object.display) object.display(&object);
    motion->changed = 0;
  });
}

void RedisplayAllObjects(RunHeader& header) {
  ForEachLiveObject(header, [](ObjectHeader& object) {
    if ((object.flags & kRedisplayedAfterRebuild) && !(object.state & kStateSpriteExists) && object.display)
      object.display(&object);
  });
}

std::int32_t QVX_STDCALL RequestBackgroundRedraw(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  RunHeaderState& state = *header.state;
  state.redrawFlags |= kRedrawLayers;
  const ExtensionRunRoutines* routines = object->kind >= kFirstExtensionKind && header.application
                                             ? ExtensionRoutinesOfKind(*header.application, object->kind)
                                             : nullptr;
  if (!routines || !routines->getRunObjectCollisionMask || !object->properties) return 0;
  const auto* properties = reinterpret_cast<const std::uint8_t*>(object->properties);
  const std::uint16_t obstacle = (Load<std::uint16_t>(properties + kPropertySecondFlags) >> kObstacleTypeShift) & 3;
  if (obstacle == kExtensionObstacle || obstacle == kExtensionPlatform ||
      (object->layer == 0 && obstacle != kExtensionNoObstacle))
    state.redrawFlags |= kRedrawEverything;
  return 0;
}

}  // namespace qvx::player
