// Background collision by walking a layer's backdrop items (through its
// tile index on a large frame) and run-time backdrops: a point, a
// rectangle, or a sprite's mask at a place. Window coordinates.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"
#include "qvx/sprites.h"

namespace qvx::player {

// How a sprite is tested: its image (0: its own), where, turned and
// scaled, and how many of its lowest rows count (0: all).
struct MaskProbe {
  Sprite* sprite = nullptr;
  std::int32_t image = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float angle = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  std::int32_t bottomRows = 0;
};

// Layer -1: layers 1 onwards; a layer the frame lacks: 0. `platforms`:
// platforms count too (by their platform masks).
bool IsPointOnBackdropObstacle(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool platforms);
bool IsRectOnBackdropObstacle(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t layer, bool platforms);
// The sprite's own layer.
bool IsMaskOnBackdropObstacle(RunHeader& header, const MaskProbe& probe, bool platforms);

}  // namespace qvx::player
