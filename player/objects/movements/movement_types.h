// What each movement type brings: its set-up, its per-cycle step, its
// routines for the seven movement actions and its release. The common
// movement actions run the row of the object's type; a type without an
// entry does nothing.
#pragma once

#include <cstdint>

#include "qvx/object_parts.h"

namespace qvx::player {

// MovementType.
inline constexpr std::int32_t kNoMovement = -1;
inline constexpr std::int32_t kStaticMovement = 0;
inline constexpr std::int32_t kMouseMovement = 1;
inline constexpr std::int32_t kRaceCarMovement = 2;
inline constexpr std::int32_t kEightDirectionMovement = 3;
inline constexpr std::int32_t kBallMovement = 4;
inline constexpr std::int32_t kPathMovement = 5;
inline constexpr std::int32_t kPlatformMovement = 9;
inline constexpr std::int32_t kLaunchedMovement = 13;
inline constexpr std::int32_t kPluginMovement = 14;

// The action rows.
enum MovementRow : std::int32_t {
  kRowStart,
  kRowSetMaximumSpeed,
  kRowSetSpeed,
  kRowStop,
  kRowReverse,
  kRowBounce,
  kRowSetDirection,
  kMovementRows
};

// A movement record of the definition's list: its 12-byte header, then
// the type's body, `size` bytes in all (checked against the block).
struct MovementRecord {
  const std::uint8_t* bytes;
  std::uint32_t size;
};

using MovementSetUp = void (*)(ObjectHeader* object, MovementRecord record);
using MovementRowRoutine = void (*)(ObjectHeader* object, std::int32_t value);
using MovementRelease = void (*)(ObjectHeader* object);

struct MovementTypeRoutines {
  MovementSetUp setUp;    // null: the type has no routine
  MovementRowRoutine rows[kMovementRows];
  MovementRelease release;  // null: nothing to release
};

// The routines of a type; null for types without any (6 to 8, 10 to 12,
// and anything beyond 14).
const MovementTypeRoutines* MovementTypeRoutinesOf(std::int32_t type);

// Runs row `row` of the object's current type with the value (ignored by
// the rows that take none).
void RunMovementRow(ObjectHeader* object, MovementRow row, std::int32_t value);

// The static movement (type 0, and every built-in type until its own
// work lands): it animates, and checks its place once after a set-up or a
// position change.
void SetUpStaticMovement(ObjectHeader* object, MovementRecord record);
std::int32_t QVX_STDCALL StaticMovementStep(ObjectHeader* object);
// The routine of objects without movement.
std::int32_t QVX_STDCALL EmptyMotionRoutine(ObjectHeader* object);
void NoMovementRow(ObjectHeader* object, std::int32_t value);

}  // namespace qvx::player
