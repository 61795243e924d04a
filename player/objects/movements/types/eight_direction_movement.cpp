// Type 3: the player's direction keys accelerate the object in the eight
// directions the record allows; a bounce pushes it back against its
// direction while its speed lasts.
#include "objects/movements/back_off.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace eight_directions {

// A bounce counted in this many cycles before the last one ends stops the
// object.
constexpr std::int32_t kBouncesBeforeStop = 12;

bool BacksOffPrecisely(ObjectHeader* object) {
  return (StateOf<EightDirectionState>(object).options & kMovementBacksOffPrecisely) != 0;
}

// Speed, bounce count and accumulator are zero before the back-off runs. The step stop and the
// count reset are repeated after it, so that the object ends with no bounce pending whatever the
// back-off did.
void Stop(ObjectHeader* object, bool collided) {
  EightDirectionState& state = StateOf<EightDirectionState>(object);
  MotionOf(object)->speed = 0;
  state.bounceCount = 0;
  state.accumulator = 0;
  StopCurrentStep(object);
  if (collided) {
    BackOffAfterCollision(object, BacksOffPrecisely(object));
    StopCurrentStep(object);
    state.bounceCount = 0;
  }
}

void StopRow(ObjectHeader* object, std::int32_t) { Stop(object, MadeLastMovementStep(object)); }

void Bounce(ObjectHeader* object, std::int32_t) {
  EightDirectionState& state = StateOf<EightDirectionState>(object);
  // The back-off comes before the cycle check: a second bounce in the same cycle is still moved
  // out of the obstacle but is not counted again.
  if (MadeLastMovementStep(object)) BackOffAfterCollision(object, BacksOffPrecisely(object));
  const std::int32_t cycle = CycleNumber(object);
  if (cycle == state.lastBounceCycle) return;
  state.lastBounceCycle = cycle;
  // The count is raised first, so the twelfth bounce stops the object and returns without marking
  // it as bounced.
  if (++state.bounceCount >= kBouncesBeforeStop) {
    StopRow(object, 0);
    return;
  }
  MovementOf(object)->bounced = 1;
  StopCurrentStep(object);
}

void MaximumSpeed(ObjectHeader* object, std::int32_t value) {
  ObjectMotion& motion = *MotionOf(object);
  motion.maximumSpeed = value;
  StopCurrentStep(object);
  // A lower limit must cut the accumulator as well, or the next step would bring the old speed
  // back. Speed 80 under a new maximum of 50 becomes 50, with accumulator 12800. A higher limit
  // leaves the speed alone.
  if (motion.speed > value) {
    motion.speed = value;
    StateOf<EightDirectionState>(object).accumulator = value * 256;
  }
}

void Speed(ObjectHeader* object, std::int32_t value) {
  ObjectMotion& motion = *MotionOf(object);
  motion.speed = std::min(value, motion.maximumSpeed);
  // The accumulator holds the speed in 1/256 units and is what the normal phase derives the speed
  // from; a value written to the speed alone would be lost there.
  StateOf<EightDirectionState>(object).accumulator = motion.speed * 256;
  StopCurrentStep(object);
}

// The step when no bounce is pending; true when a bounce phase follows.
bool NormalPhase(ObjectHeader* object, EightDirectionState& state, std::int32_t directionBefore) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  movement.bounced = 0;
  const std::int32_t d = DirectionOfControls(PlayerControlsOf(object));
  // Bit d of the mask allows direction d. A direction that is not allowed counts as no key: the
  // object slows down and keeps its old direction.
  const bool pressing = d >= 0 && (state.allowedDirections >> d & 1);
  if (pressing) {
    if ((state.accumulator >> 8) < motion.maximumSpeed) {
      state.accumulator += ScaledByTime(object, movement.accelerationPerCycle);
      // The comparison uses whole speeds, so a fraction above the maximum may stay. With maximum
      // 50, 13000 is still 50 and is kept, while 13100 is 51 and is cut to 12800.
      if ((state.accumulator >> 8) > motion.maximumSpeed) state.accumulator = motion.maximumSpeed * 256;
    }
    motion.direction = d;
  } else if (state.accumulator != 0) {
    state.accumulator = std::max(state.accumulator - ScaledByTime(object, movement.decelerationPerCycle), 0);
  }
  motion.speed = state.accumulator >> 8;
  motion.animationRequest = 1;
  motion.animationRoutine(object);
  if (!MoveObjectBySpeed(object, motion.speed, motion.direction)) return false;
  // The speed is read again because the move may have changed it. After Stop the accumulator is 0
  // too, so the object is not moved a second time.
  if (motion.speed == 0) {
    // Turned into a wall: it keeps sliding the old way.
    if (state.accumulator == 0 || motion.direction == directionBefore) return false;
    motion.speed = state.accumulator >> 8;
    motion.direction = directionBefore;
    if (!MoveObjectBySpeed(object, motion.speed, motion.direction)) return false;
  }
  // This phase is entered with a count of 0, so a nonzero count means that a bounce was counted
  // during the step.
  return state.bounceCount != 0 && object->runHeader->state->movePending;
}

std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  EightDirectionState& state = StateOf<EightDirectionState>(object);
  object->runHeader->state->movePending = 1;
  // The direction is kept before the normal phase can overwrite it with that of the keys; it is
  // the one the object slides on with at a wall.
  motion.previousDirection = motion.direction;
  // While a bounce is pending the normal phase is skipped, so the keys are not read and the speed
  // does not build up.
  if (state.bounceCount == 0 && !NormalPhase(object, state, motion.previousDirection)) return 0;
  RunBouncePhase(object, state, true);
  return 0;
}

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  EightDirectionState& state = StateOf<EightDirectionState>(object);
  motion.movementRoutine = Step;
  ClearFractions(object);
  state.accumulator = 0;
  motion.speed = 0;
  state.bounceCount = 0;
  // No bounce has been counted yet; 0 might be taken for a bounce in cycle 0 and make Bounce
  // ignore it.
  state.lastBounceCycle = -1;
  TakeDrivingFields(object, record);
  state.recordWord18 = RecordField<std::uint16_t>(record, 18);
  state.allowedDirections = RecordField<std::uint32_t>(record, 20);
  state.options = RecordOptions(record);
  motion.changed = 1;
}

}  // namespace eight_directions
}  // namespace

// The rows stand in the order start, maximum speed, speed, stop, reverse, bounce, direction.
// Reverse and direction do nothing here, and the state holds nothing that needs a release.
const MovementTypeRoutines kEightDirectionMovementRoutines{
    eight_directions::SetUp, {StartFromStoppedWord, eight_directions::MaximumSpeed, eight_directions::Speed, eight_directions::StopRow, NoMovementRow, eight_directions::Bounce, NoMovementRow}, nullptr};

}  // namespace qvx::player
