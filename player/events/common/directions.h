// Directions (0 right, 8 up, 16 left, 24 down) from a vector or from a
// mask of allowed directions.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// The direction of the vector, in steps of the thresholds of |dx| * 256 /
// |dy| (computed in 64 bits, so that no vector overflows it).
std::int32_t DirectionFromVector(std::int64_t dx, std::int64_t dy);

// The angle in degrees (-180 to 180, counter-clockwise from the right)
// from the first point toward the second, in single precision with pi as
// 3.1415927, as the events compute it (screen y grows downward).
float DegreesToward(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);

// A direction the mask allows: its one bit; for several bits one of them
// drawn with the run header's random seed; for none or all, any direction.
std::int32_t PickDirectionFromMask(RunHeader& header, std::uint32_t mask);

}  // namespace qvx::player
