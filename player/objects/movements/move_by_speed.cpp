/*
 * Moves an object along a direction in short sub-steps, so that collisions are looked for on the
 * way and not just at the end. MoveObjectBySpeed stamps the move, turns the speed into a distance
 * and spends it through Step. The checks run by Step may set the movement's stop flag, which ends
 * the move early.
 */
#include "objects/movements/move_by_speed.h"

#include <cmath>

#include "events/moved_object_checks.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/types/movement_support.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Distance in 1/256 pixel of a whole sub-step: 8 pixels.
constexpr std::int64_t kSubStep = 2048;

// Moves by `distance` 1/256-pixel units along the direction and checks
// the new place; true when an action stopped the move.
bool Step(ObjectHeader* object, ObjectMovement* movement, std::int64_t distance, std::int32_t direction) {
  // One pixel is 2^32 here: distance 256 in direction 0 adds 256 * 256 * 65536. The high half
  // becomes the whole coordinate and the low half the fraction, so slow moves add up over calls.
  const std::int64_t x = PositionWithFraction(object->x, object->xFraction) + distance * DirectionStepX(direction);
  const std::int64_t y = PositionWithFraction(object->y, object->yFraction) + distance * DirectionStepY(direction);
  object->x = static_cast<std::int32_t>(x >> 32);
  object->xFraction = static_cast<std::uint32_t>(x);
  object->y = static_cast<std::int32_t>(y >> 32);
  object->yFraction = static_cast<std::uint32_t>(y);
  MovedChecks().CheckMovedObject(*object);
  return movement && movement->stopFlag != 0;
}

}  // namespace

std::int32_t MoveObjectBySpeed(ObjectHeader* object, std::int32_t speed, std::int32_t direction) {
  RunHeader& header = *object->runHeader;
  RunHeaderState& state = *header.state;
  ObjectMovement* movement = MovementOf(object);
  ++state.cycleStamp;
  // The stamp ties the object to this step for MadeLastMovementStep, and the flag is cleared so
  // that an earlier stop can't end this move.
  if (movement) {
    movement->stepNumber = state.cycleStamp;
    movement->stopFlag = 0;
  }
  // An object at rest still has its place checked.
  if (speed == 0) {
    MovedChecks().CheckMovedObject(*object);
    return 0;
  }
  // Speed 100 gives 3200 units, or 12.5 pixels: one sub-step of 2048, then a last one of 1152.
  std::int64_t distance = std::int64_t{speed} * 32;
  if (MovesByTime(header))
    distance = static_cast<std::int64_t>(std::trunc(speed * state.timeFactor * 32));

  bool stopped = false;
  for (; distance > kSubStep; distance -= kSubStep) {
    stopped = Step(object, movement, kSubStep, direction);
    if (stopped) break;
  }
  // The loop leaves a remainder, up to a full sub-step, for this call; after a stop it is dropped.
  if (!stopped) stopped = Step(object, movement, distance, direction);
  MotionOf(object)->changed = 1;
  if (!stopped) state.movePending = 0;
  return movement ? movement->stopFlag : 0;
}

Word QVX_CDECL MoveWithOwnSpeed(ObjectHeader* object) {
  if (!object || !(object->flags & kObjectHasMovement)) return 0;
  const ObjectMotion& motion = *MotionOf(object);
  return MoveObjectBySpeed(object, motion.speed, motion.direction) ? 1 : 0;
}

}  // namespace qvx::player
