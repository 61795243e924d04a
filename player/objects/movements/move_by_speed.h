// Moving an object by a speed along one of the 32 directions: in sub-steps
// of at most 8 pixels, each followed by the checks of its new place, which
// may raise collision events whose actions stop the move.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_parts.h"

namespace qvx::player {

// A coordinate with its fraction as one 32.32 fixed-point number.
inline std::int64_t PositionWithFraction(std::int32_t whole, std::uint32_t fraction) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(whole)) << 32 | fraction);
}

// Nonzero when an action stopped the move (the movement's stop flag).
std::int32_t MoveObjectBySpeed(ObjectHeader* object, std::int32_t speed, std::int32_t direction);

// Service slot 34 (object): the object's own speed and direction; 1 when
// an action stopped the move.
Word QVX_CDECL MoveWithOwnSpeed(ObjectHeader* object);

}  // namespace qvx::player
