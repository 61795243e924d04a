// Backdrops that collide, registered with the frame's physics engine (an
// outside extension's object) as static bodies, and removed from it.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// The body's handle, 0 without an engine that can take it.
std::int32_t RegisterPhysicsBackdrop(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t image,
                                     std::uint16_t obstacleType);
void RemovePhysicsBackdrop(RunHeader& header, std::int32_t body);

}  // namespace qvx::player
