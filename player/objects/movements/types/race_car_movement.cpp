// Type 2: left and right turn the car by its rotation speed, the pedals
// (up and down) speed it up and brake it, forwards or, when the record
// allows, backwards; it rolls on when no pedal is pressed.
#include "objects/movements/back_off.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace race_car {

constexpr std::uint8_t kUp = 0x1;
constexpr std::uint8_t kDown = 0x2;
constexpr std::uint8_t kLeft = 0x4;
constexpr std::uint8_t kRight = 0x8;
constexpr std::uint8_t kPedals = kUp | kDown;
// The rotation accumulator turns the car one direction per 100.
constexpr std::int32_t kTurnAt = 100;
// By the record's number of directions (0 to 3: 4, 8, 16, 32).
constexpr std::uint32_t kDirectionMasks[] = {0xFFFFFFF8, 0xFFFFFFFC, 0xFFFFFFFE, 0xFFFFFFFF};

bool BacksOffPrecisely(ObjectHeader* object) {
  return (StateOf<RaceCarState>(object).options & kMovementBacksOffPrecisely) != 0;
}

// Wraps the value to 0 to 31 and keeps it whole in fineDirection, so that later turns count from
// it; the motion's direction is rounded down by the mask. With 8 directions (mask 0xFFFFFFFC) 13
// becomes 12.
void Direction(ObjectHeader* object, std::int32_t value) {
  RaceCarState& state = StateOf<RaceCarState>(object);
  state.fineDirection = value & 31;
  MotionOf(object)->direction = static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 31) & state.directionMask);
}

// Clearing the reversing flag makes the car start forwards again. The back-off is for a car whose
// own last step led to the stop; SetUp passes false, as it stops a car that has not moved yet.
void Stop(ObjectHeader* object, bool collided) {
  RaceCarState& state = StateOf<RaceCarState>(object);
  state.bounceCount = 0;
  state.accumulator = 0;
  MovementOf(object)->reversing = 0;
  if (collided) {
    BackOffAfterCollision(object, BacksOffPrecisely(object));
    StopCurrentStep(object);
  }
}

void StopRow(ObjectHeader* object, std::int32_t) { Stop(object, MadeLastMovementStep(object)); }

// The count only needs to be nonzero while the bounce phase runs: it is
// the reversing flag plus one, and the cycle guard never holds since no
// bounce records its cycle.
void Bounce(ObjectHeader* object, std::int32_t) {
  RaceCarState& state = StateOf<RaceCarState>(object);
  ObjectMovement& movement = *MovementOf(object);
  if (MadeLastMovementStep(object)) BackOffAfterCollision(object, BacksOffPrecisely(object));
  if (CycleNumber(object) == state.lastBounceCycle) return;
  state.bounceCount = movement.reversing + 1;
  movement.reversing = 0;
  movement.bounced = 1;
  StopCurrentStep(object);
}

// The accumulator holds the speed times 256, so a limit of 50 caps it at 12800. A higher limit
// leaves the present speed alone.
void MaximumSpeed(ObjectHeader* object, std::int32_t value) {
  RaceCarState& state = StateOf<RaceCarState>(object);
  MotionOf(object)->maximumSpeed = value;
  StopCurrentStep(object);
  if (state.accumulator > value * 256) state.accumulator = value * 256;
}

void Speed(ObjectHeader* object, std::int32_t value) {
  StateOf<RaceCarState>(object).accumulator = std::min(value, MotionOf(object)->maximumSpeed) * 256;
  StopCurrentStep(object);
}

// Left wins when both are held. What remains in the rotation accumulator carries over to the next
// turning step, even after a pause: 60 plus 150 makes 210, which turns two directions and keeps
// 10. Exactly 100 does not turn yet.
void Turn(ObjectHeader* object, RaceCarState& state, std::uint8_t controls) {
  const std::int32_t turn = (controls & kLeft) ? 1 : (controls & kRight) ? -1 : 0;
  if (turn == 0) return;
  state.rotationAccumulator += ScaledByTime(object, state.rotationSpeed);
  bool turned = false;
  while (state.rotationAccumulator > kTurnAt) {
    // The mask wraps both ways: right from 0 gives 31, left from 31 gives 0.
    state.fineDirection = (state.fineDirection + turn) & 31;
    state.rotationAccumulator -= kTurnAt;
    turned = true;
  }
  if (turned)
    MotionOf(object)->direction =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(state.fineDirection) & state.directionMask);
}

// In reverse the pedals swap: down speeds up and up brakes. Braking ends at 0 and does not run on
// into the other direction; for that the brake must be pressed at standstill, with neither pedal
// down in the step before, and the record must allow reversing.
void Pedals(ObjectHeader* object, RaceCarState& state, std::uint8_t controls) {
  ObjectMovement& movement = *MovementOf(object);
  const std::uint8_t pedals = controls & kPedals;
  if (!pedals) return;
  // Down decides when both are pressed.
  const bool down = (pedals & kDown) != 0;
  bool accelerate = movement.reversing ? down : !down;
  if (!accelerate && state.accumulator == 0) {
    if (!state.reverseAllowed || (state.previousControls & kPedals)) return;
    movement.reversing = !movement.reversing;
    accelerate = true;
  }
  if (accelerate) {
    state.accumulator = std::min(state.accumulator + ScaledByTime(object, movement.accelerationPerCycle),
                                 MotionOf(object)->maximumSpeed * 256);
  } else {
    state.accumulator = std::max(state.accumulator - ScaledByTime(object, movement.decelerationPerCycle), 0);
  }
}

std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  RaceCarState& state = StateOf<RaceCarState>(object);
  // Read again after the move, where a cleared flag keeps the bounce phase from running.
  object->runHeader->state->movePending = 1;
  // While a bounce phase runs, steering, pedals and the normal move are skipped.
  if (state.bounceCount == 0) {
    movement.bounced = 0;
    const std::uint8_t controls = PlayerControlsOf(object) & 0x0F;
    Turn(object, state, controls);
    Pedals(object, state, controls);
    // Stored only after Pedals, which needs the controls of the step before.
    state.previousControls = controls;
    // The low 8 bits are a fraction that builds up between steps: 700 moves at speed 2.
    motion.speed = state.accumulator >> 8;
    motion.animationRequest = 1;
    motion.animationRoutine(object);
    // Reversing moves the car opposite to its direction without turning it: 4 gives 20.
    const std::int32_t direction = movement.reversing ? (motion.direction - 16) & 31 : motion.direction;
    // The count was 0 above, so a nonzero one here means a bounce came during this step, and its
    // phase starts at once.
    if (!MoveObjectBySpeed(object, motion.speed, direction) || state.bounceCount == 0 ||
        !object->runHeader->state->movePending)
      return 0;
  }
  RunBouncePhase(object, state, false);
  return 0;
}

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  RaceCarState& state = StateOf<RaceCarState>(object);
  motion.movementRoutine = Step;
  state.accumulator = 0;
  motion.speed = 0;
  state.bounceCount = 0;
  state.lastBounceCycle = -1;
  TakeDrivingFields(object, record);
  state.recordWord20 = RecordField<std::uint16_t>(record, 20);
  state.reverseAllowed = RecordField<std::uint16_t>(record, 24) != 0;
  movement.reversing = 0;
  state.previousControls = 0;
  state.options = RecordOptions(record);
  // Record values above 3 count as 3, which keeps all 32 directions.
  state.directionMask = kDirectionMasks[std::min<std::uint16_t>(RecordField<std::uint16_t>(record, 22), 3)];
  state.rotationSpeed = RecordField<std::uint16_t>(record, 18);
  state.rotationAccumulator = 0;
  state.fineDirection = motion.direction & 31;
  ClearFractions(object);
  if (!MovingAtStart(record)) Stop(object, false);
  motion.changed = 1;
}

}  // namespace race_car
}  // namespace

const MovementTypeRoutines kRaceCarMovementRoutines{
    race_car::SetUp, {StartFromStoppedWord, race_car::MaximumSpeed, race_car::Speed, race_car::StopRow, NoMovementRow, race_car::Bounce, race_car::Direction}, nullptr};

}  // namespace qvx::player
