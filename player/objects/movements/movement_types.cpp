/*
 * Maps movement types to their routines and supplies the static movement and the empty routines.
 * RunMovementRow goes from the object's current type to the table entry and calls the wanted row.
 * The static movement works through the checkOnce flag, which its set-up raises and its step uses
 * up.
 */
#include "objects/movements/movement_types.h"

#include <array>

#include "events/moved_object_checks.h"
#include "objects/movements/plugin_movement.h"
#include "objects/movements/types/builtin_movements.h"

namespace qvx::player {

namespace {

constexpr MovementTypeRoutines kStatic{
    SetUpStaticMovement,
    {NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow, NoMovementRow},
    nullptr};

// Indexed by MovementType.
const std::array<const MovementTypeRoutines*, 15> kTypes = {
    &kStatic,                          // 0 static
    &kMouseMovementRoutines,           // 1 mouse
    &kRaceCarMovementRoutines,         // 2 race car
    &kEightDirectionMovementRoutines,  // 3 eight directions
    &kBallMovementRoutines,            // 4 bouncing ball
    &kPathMovementRoutines,            // 5 path
    nullptr,
    nullptr,
    nullptr,
    &kPlatformMovementRoutines,  // 9 platform
    nullptr,
    nullptr,
    nullptr,
    &kLaunchedMovementRoutines,  // 13 launched object
    &kPluginMovementRoutines,  // 14 movement plug-in
};

}  // namespace

// The range test comes first because the type can come straight from a movement record, and -1
// stands for no movement.
const MovementTypeRoutines* MovementTypeRoutinesOf(std::int32_t type) {
  if (type < 0 || static_cast<std::size_t>(type) >= kTypes.size()) return nullptr;
  return kTypes[static_cast<std::size_t>(type)];
}

void RunMovementRow(ObjectHeader* object, MovementRow row, std::int32_t value) {
  if (!(object->flags & kObjectHasMovement) || row < 0 || row >= kMovementRows) return;
  const MovementTypeRoutines* routines = MovementTypeRoutinesOf(MotionOf(object)->movementType);
  if (routines && routines->rows[row]) routines->rows[row](object, value);
}

// The record is ignored, so callers may pass an empty one. Setting checkOnce makes the next step
// check the object's place.
void SetUpStaticMovement(ObjectHeader* object, MovementRecord) {
  ObjectMotion& motion = *MotionOf(object);
  motion.movementRoutine = StaticMovementStep;
  motion.speed = 0;
  motion.checkOnce = 1;
  motion.changed = 1;
}

std::int32_t QVX_STDCALL StaticMovementStep(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  // Animation runs first, so the check below sees the object as it looks after this cycle's
  // animation.
  motion.animationRoutine(object);
  if (motion.checkOnce) {
    // Cleared before the check: an action raised by it may call SetObjectPosition, which sets the
    // flag again, and that request must last until the next step.
    motion.checkOnce = 0;
    MovedChecks().CheckMovedObject(*object);
  }
  return 0;
}

std::int32_t QVX_STDCALL EmptyMotionRoutine(ObjectHeader*) { return 0; }

void NoMovementRow(ObjectHeader*, std::int32_t) {}

}  // namespace qvx::player
