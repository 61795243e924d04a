// What the built-in movement types share: reading their record's body,
// the player's controls, the per-cycle amounts scaled by the frame's time,
// the direction of a vector from the ratio of its sides, and the rows and
// stop flags every type uses.
#pragma once

#include <cstdint>
#include <cstring>

#include "objects/movements/move_by_speed.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_types.h"
#include "qvx/movement_states.h"
#include "qvx/run_header.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

// A field of the record's body; 0 where the record ends before it, since
// the record is read data.
template <typename T>
T RecordField(const MovementRecord& record, std::size_t offset) {
  T value{};
  if (record.bytes && offset + sizeof(T) <= record.size) std::memcpy(&value, record.bytes + offset, sizeof value);
  return value;
}

// The record header's moving-at-start byte and option bits.
bool MovingAtStart(const MovementRecord& record);
std::uint8_t RecordOptions(const MovementRecord& record);

// What the player-driven types (eight directions, race car, platform)
// take alike from their record: the player, the maximum speed (body
// offset 12), the acceleration and deceleration (14, 16: as given and per
// cycle); minimum speed 0.
void TakeDrivingFields(ObjectHeader* object, const MovementRecord& record);

// The player's control byte (0 for player 0 or beyond 4).
std::uint8_t PlayerControlsOf(const ObjectHeader* object);

// A per-cycle amount, times the frame's time factor (truncated) when the
// frame moves by elapsed time.
std::int32_t ScaledByTime(const ObjectHeader* object, std::int32_t amount);
bool MovesByTime(const RunHeader& header);

// The direction of a vector (dx, dy in screen sense) from the ratio of
// its absolute sides: the first of eight thresholds, mirrored by signs.
// dx and dy both 0 give 0.
std::int32_t DirectionOfVector(std::int32_t dx, std::int32_t dy);

// Sets the stop flag: the remaining sub-steps of a move in progress are
// given up.
inline void StopCurrentStep(ObjectHeader* object) { MovementOf(object)->stopFlag = -1; }

// The type's state.
template <typename State>
State& StateOf(ObjectHeader* object) {
  return *MovementStateOf<State>(object);
}

// The object's position with its fraction cleared.
void ClearFractions(ObjectHeader* object);

// The cycle number movements note bounces and path events by.
std::int32_t CycleNumber(const ObjectHeader* object);

// The shared start row of the mouse and race car: clears the stopped
// word, ending the move in progress.
void StartFromStoppedWord(ObjectHeader* object, std::int32_t value);

// The bounce phase of the eight-direction and race-car movements: the
// object is pushed back against its direction while the accumulator,
// decreased by the deceleration every turn (whatever the frame's time),
// lasts; a move stopped again tries once more while a bounce is pending.
// With `showSpeed` the speed field follows the accumulator.
template <typename State>
void RunBouncePhase(ObjectHeader* object, State& state, bool showSpeed) {
  ObjectMotion& motion = *MotionOf(object);
  const std::int32_t deceleration = MovementOf(object)->decelerationPerCycle;
  for (;;) {
    state.accumulator -= deceleration;
    if (state.accumulator <= 0 || deceleration <= 0) {
      state.accumulator = 0;
      state.bounceCount = 0;
      if (showSpeed) motion.speed = 0;
      return;
    }
    const std::int32_t speed = state.accumulator >> 8;
    if (showSpeed) motion.speed = speed;
    if (!MoveObjectBySpeed(object, speed, (motion.direction - 16) & 31)) return;
    if (state.bounceCount == 0 || !object->runHeader->state->movePending) return;
  }
}

}  // namespace qvx::player
