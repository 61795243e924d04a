// Where a bouncing ball goes after a bounce: by the corners of its
// surroundings that are blocked (bit 0 top-left, 1 top-right, 2
// bottom-right, 3 bottom-left) and its direction, the direction after the
// bounce.
#pragma once

#include <array>
#include <cstdint>

namespace qvx::player {

using ReflectionTable = std::array<std::uint8_t, 32>;
extern const std::array<ReflectionTable, 16> kReflectionTables;

}  // namespace qvx::player
