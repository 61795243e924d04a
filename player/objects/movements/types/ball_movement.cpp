// Type 4: the ball goes straight at a speed that may decay; its bounce
// picks a new direction from the blocked corners around it, deviates at
// random now and then, and nudges axis-parallel bounces so that it does
// not bounce between two walls for ever.
#include <algorithm>

#include "objects/movements/back_off.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/position_tests.h"
#include "objects/movements/types/builtin_movements.h"
#include "objects/movements/types/movement_support.h"
#include "objects/movements/types/reflection_tables.h"
#include "runner/cycle/random_generator.h"

namespace qvx::player {

// Named, so that the types' routines keep their short names side by side.
namespace {
namespace ball {

constexpr std::int32_t kStoppedBit = 0x8000;
// By the angle setting (8, 16, 32 directions).
constexpr std::uint32_t kDirectionMasks[] = {0xFFFFFFFC, 0xFFFFFFFE, 0xFFFFFFFF};
constexpr std::int32_t kNudges[][2] = {{-4, 4}, {-2, 2}, {-1, 1}};
// The corners probed around the ball, by mask bit.
constexpr std::int32_t kProbe = 8;
constexpr std::int32_t kCorners[][2] = {{-kProbe, -kProbe}, {kProbe, -kProbe}, {kProbe, kProbe}, {-kProbe, kProbe}};
// A direction is tried this far ahead, in 1/256 pixel.
constexpr std::int64_t kLookAhead = 2048;
// Directions tried on each side of a blocked one: 4, 8, 12 and 16 away.
constexpr std::int32_t kSearchStep = 4;
constexpr std::int32_t kSearchSteps = 4;
// The anti-lock counter's value that switches the rule off.
constexpr std::int32_t kAntiLockOff = 12;

std::int32_t AngleSetting(std::uint16_t stored) { return std::min<std::int32_t>(stored, 2); }

void Stop(ObjectHeader* object, std::int32_t) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  if (movement.stopped) return;
  movement.stopped = motion.speed | kStoppedBit;
  motion.speed = 0;
  StateOf<BallState>(object).accumulator = 0;
  StopCurrentStep(object);
}

void Speed(ObjectHeader* object, std::int32_t value) {
  const std::int32_t speed = std::clamp(value, 0, kFastest);
  MotionOf(object)->speed = speed;
  StateOf<BallState>(object).accumulator = speed * 256;
  MovementOf(object)->stopped = 0;
  StopCurrentStep(object);
}

void Start(ObjectHeader* object, std::int32_t) {
  ObjectMovement& movement = *MovementOf(object);
  if (!movement.stopped) return;
  MotionOf(object)->speed = movement.stopped & 0x7FFF;
  StateOf<BallState>(object).accumulator = MotionOf(object)->speed * 256;
  movement.stopped = 0;
  StopCurrentStep(object);
}

// Whether the ball may stand 8 pixels ahead in the direction.
bool DirectionFree(ObjectHeader* object, std::int32_t direction) {
  const std::int64_t x = PositionWithFraction(object->x, object->xFraction) + kLookAhead * DirectionStepX(direction);
  const std::int64_t y = PositionWithFraction(object->y, object->yFraction) + kLookAhead * DirectionStepY(direction);
  return TestPositionFreeForBackOff(object, static_cast<std::int32_t>(x >> 32), static_cast<std::int32_t>(y >> 32),
                                    false);
}

std::uint32_t BlockedCorners(ObjectHeader* object, bool ignoreOwnDefinition) {
  std::uint32_t mask = 0;
  for (std::uint32_t corner = 0; corner < 4; ++corner) {
    if (!TestPositionFreeForBackOff(object, object->x + kCorners[corner][0], object->y + kCorners[corner][1],
                                    ignoreOwnDefinition))
      mask |= 1u << corner;
  }
  return mask;
}

std::int32_t Masked(std::int32_t direction, std::uint32_t mask) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(direction) & mask & 31);
}

// The first free direction at 4, 8, 12, 16 directions on either side,
// the nearer side first; -1 when none.
std::int32_t SearchAround(ObjectHeader* object, std::int32_t d) {
  for (std::int32_t k = 1; k <= kSearchSteps; ++k) {
    for (const std::int32_t candidate : {(d - kSearchStep * k) & 31, (d + kSearchStep * k) & 31}) {
      if (DirectionFree(object, candidate)) return candidate;
    }
  }
  return -1;
}

// A random deviation now and then, as the randomizer says; true when it
// was free and taken.
bool Deviate(ObjectHeader* object, BallState& state) {
  RunHeader& header = *object->runHeader;
  const std::int32_t r = static_cast<std::int32_t>(NextRandom(header, 100));
  if (r >= state.randomizer) return false;
  // The drawn value (-12 to 12) is the candidate itself; 5 bits keep it
  // a direction.
  const std::int32_t candidate = Masked(r / 4 - 12, state.directionMask);
  if (!DirectionFree(object, candidate)) return false;
  MotionOf(object)->direction = candidate;
  return true;
}

// Horizontal and vertical bounces count down to a nudge.
void PreventLock(ObjectHeader* object, BallState& state) {
  if (state.securityCounter == kAntiLockOff) return;
  ObjectMotion& motion = *MotionOf(object);
  if (motion.direction % 8 != 0) {
    state.securityCounter = state.securityReset;
    return;
  }
  if (--state.securityCounter >= 0) return;
  const std::int32_t side = static_cast<std::int32_t>(NextRandom(*object->runHeader, 2));
  const std::int32_t nudged = (motion.direction + kNudges[state.angleSetting][side]) & 31;
  if (!DirectionFree(object, nudged)) return;
  motion.direction = nudged;
  state.securityCounter = state.securityReset;
}

void Bounce(ObjectHeader* object, std::int32_t) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  BallState& state = StateOf<BallState>(object);
  const std::int32_t cycle = CycleNumber(object);
  if (movement.stopped || cycle == state.lastBounceCycle) return;
  state.lastBounceCycle = cycle;
  if (MadeLastMovementStep(object)) BackOffPrecisely(object, state.backOffMode != 0);

  const std::uint32_t corners = BlockedCorners(object, state.backOffMode != 0);
  std::int32_t d = Masked(kReflectionTables[corners][static_cast<std::uint32_t>(motion.direction) & 31],
                          state.directionMask);
  if (!DirectionFree(object, d)) d = SearchAround(object, d);
  if (d < 0) {
    state.backOffMode = 1;
    motion.direction = Masked(static_cast<std::int32_t>(NextRandom(*object->runHeader, 32)), state.directionMask);
  } else {
    state.backOffMode = 0;
    motion.direction = d;
    if (!Deviate(object, state)) PreventLock(object, state);
  }
  movement.bounced = 1;
  StopCurrentStep(object);
}

std::int32_t QVX_STDCALL Step(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  BallState& state = StateOf<BallState>(object);
  movement.bounced = 0;
  object->runHeader->state->movePending = 1;
  motion.animationRequest = 1;
  motion.animationRoutine(object);
  if (movement.decelerationPerCycle != 0 && state.accumulator > 0) {
    state.accumulator = std::max(state.accumulator - ScaledByTime(object, movement.decelerationPerCycle), 0);
    motion.speed = state.accumulator >> 8;
  }
  MoveObjectBySpeed(object, motion.speed, motion.direction);
  return 0;
}

void SetUp(ObjectHeader* object, MovementRecord record) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  BallState& state = StateOf<BallState>(object);
  motion.movementRoutine = Step;
  ClearFractions(object);
  const std::int32_t speed = RecordField<std::uint16_t>(record, 12);
  motion.speed = motion.maximumSpeed = motion.minimumSpeed = speed;
  state.accumulator = speed * 256;
  movement.deceleration = RecordField<std::uint16_t>(record, 20);
  movement.decelerationPerCycle = 0;
  if (movement.deceleration != 0) {
    movement.decelerationPerCycle = PerCycleAmount(movement.deceleration);
    motion.minimumSpeed = 0;
  }
  state.randomizer = RecordField<std::uint16_t>(record, 14);
  state.angleSetting = AngleSetting(RecordField<std::uint16_t>(record, 16));
  state.directionMask = kDirectionMasks[state.angleSetting];
  state.backOffMode = 0;
  state.lastBounceCycle = -1;
  state.securityReset = (100 - RecordField<std::uint16_t>(record, 18)) / 8;
  state.securityCounter = state.securityReset;
  movement.stopped = 0;
  if (!MovingAtStart(record)) Stop(object, 0);
  motion.changed = 1;
}

}  // namespace ball
}  // namespace

const MovementTypeRoutines kBallMovementRoutines{
    ball::SetUp, {ball::Start, ball::Speed, ball::Speed, ball::Stop, NoMovementRow, ball::Bounce, NoMovementRow}, nullptr};

}  // namespace qvx::player
