// Whether an object, shown with an image, angle and scale at a place,
// touches the background: by its mask for image and owner-drawn sprites
// (unless the sprite collides by its box and is neither turned nor
// scaled), by its box otherwise.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// (x, y) in frame coordinates; bottomRows > 0 tests only the lowest rows;
// a nonzero obstacle type counts platforms too. The event code of the
// object's background-collision condition when it touches, else 0.
std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t image, float angle, float scaleX, float scaleY,
                                    std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                    std::int32_t obstacleType);

}  // namespace qvx::player
