/*
 * Turns stored record fields and run-header values into the numbers the built-in movements work
 * with. Movement set-up routines take their start flag, options and driving fields from here, each
 * reading as 0 where the record is too short. During a step, the same types ask for the player's
 * controls, amounts scaled by the frame's time, and a direction from 0 to 31 for a vector. Nothing
 * is kept between calls: results are returned or written straight into the object's motion and
 * movement.
 */
#include "objects/movements/types/movement_support.h"

#include <cmath>
#include <cstdlib>

#include "objects/movements/movement_list.h"
#include "objects/movements/movement_tables.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kPlayers = 4;

// Ratios |dx| x 256 / |dy| from which each direction of the quarter below
// the x axis is taken, from the flattest.
struct RatioThreshold {
  std::int32_t ratio;
  std::int32_t direction;
};
// The order must stay descending, because the search takes the first threshold the ratio reaches.
constexpr RatioThreshold kRatioThresholds[] = {{2599, 0}, {844, 31}, {479, 30}, {312, 29},
                                               {210, 28}, {137, 27}, {78, 26},  {25, 25}};
constexpr std::int32_t kSteepest = 24;

}  // namespace

bool MovingAtStart(const MovementRecord& record) { return RecordField<std::uint8_t>(record, kMovementMovingAtStart) != 0; }

std::uint8_t RecordOptions(const MovementRecord& record) { return RecordField<std::uint8_t>(record, kMovementOptions); }

void TakeDrivingFields(ObjectHeader* object, const MovementRecord& record) {
  ObjectMotion& motion = *MotionOf(object);
  ObjectMovement& movement = *MovementOf(object);
  motion.player = RecordField<std::uint16_t>(record, kMovementPlayer);
  movement.acceleration = RecordField<std::uint16_t>(record, 14);
  movement.deceleration = RecordField<std::uint16_t>(record, 16);
  movement.accelerationPerCycle = PerCycleAmount(movement.acceleration);
  movement.decelerationPerCycle = PerCycleAmount(movement.deceleration);
  motion.maximumSpeed = RecordField<std::uint16_t>(record, 12);
  motion.minimumSpeed = 0;
}

std::uint8_t PlayerControlsOf(const ObjectHeader* object) {
  const std::int32_t player = MotionOf(const_cast<ObjectHeader*>(object))->player;
  return player >= 1 && player <= kPlayers ? object->runHeader->controls[player - 1] : 0;
}

// Without a frame the answer is no, so amounts stay unscaled.
bool MovesByTime(const RunHeader& header) { return header.frame && (header.frame->flags & kFrameMovesByTime); }

std::int32_t ScaledByTime(const ObjectHeader* object, std::int32_t amount) {
  const RunHeader& header = *object->runHeader;
  if (!MovesByTime(header)) return amount;
  // Truncation goes toward zero for both signs: 5 at a factor of 1.5 gives 7, and -5 gives -7.
  return static_cast<std::int32_t>(std::trunc(amount * header.state->timeFactor));
}

std::int32_t DirectionOfVector(std::int32_t dx, std::int32_t dy) {
  const std::int64_t ax = std::llabs(dx);
  const std::int64_t ay = std::llabs(dy);
  // Sides of 10 and 10 give 256, which first reaches 210 and so direction 28. A height of 0 is
  // divided as 1.
  const std::int64_t ratio = ax * 256 / (ay == 0 ? 1 : ay);
  std::int32_t direction = kSteepest;
  for (const RatioThreshold& threshold : kRatioThresholds) {
    if (ratio >= threshold.ratio) {
      direction = threshold.direction;
      break;
    }
  }
  // The table covers the quarter to the right and down. Upward, 28 becomes 4; to the left as well,
  // 4 becomes 12. The mask wraps negative values into 0 to 31.
  if (dy < 0) direction = -direction & 31;
  if (dx < 0) direction = (16 - direction) & 31;
  return direction;
}

void ClearFractions(ObjectHeader* object) {
  object->xFraction = 0;
  object->yFraction = 0;
}

std::int32_t CycleNumber(const ObjectHeader* object) {
  return static_cast<std::int32_t>(object->runHeader->state->cycleCounter);
}

void StartFromStoppedWord(ObjectHeader* object, std::int32_t) {
  MovementOf(object)->stopped = 0;
  StopCurrentStep(object);
}

}  // namespace qvx::player
