// The unturned mask tests on a mask given by bits and size, with positions
// wide enough that no sum of caller coordinates can overflow. The exported
// tests and the play-field planes (a plane is a mask as wide as its rows)
// share them.
#pragma once

#include <cstdint>

#include "qvx/collision_mask.h"

namespace qvx::lib {

struct MaskView {
  const std::uint8_t* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t rowBytes = 0;

  static MaskView Of(const std::uint8_t* bits, std::int32_t width, std::int32_t height) {
    return {bits, width, height, MaskRowBytes(width)};
  }
  static MaskView Of(const CollisionMask& mask) { return Of(mask.Bits(), mask.width, mask.height); }

  bool Empty() const { return !bits || width <= 0 || height <= 0; }
  const std::uint8_t* Row(std::int64_t y) const { return bits + y * rowBytes; }
  bool Pixel(std::int64_t x, std::int64_t y) const;
  // The mask without its top `rows` rows.
  MaskView WithoutTopRows(std::int32_t rows) const {
    return {bits + static_cast<std::intptr_t>(rows) * rowBytes, width, height - rows, rowBytes};
  }
};

// Whether a pixel of the rectangle, cut to the mask, is set.
bool MaskRectHasPixel(const MaskView& mask, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

// Whether a pixel is set in both masks at their positions.
bool MasksOverlap(const MaskView& a, std::int64_t xA, std::int64_t yA, const MaskView& b, std::int64_t xB,
                  std::int64_t yB);

// Whether a pixel is set in both A and B scaled by (scaleX, scaleY) from its
// top-left at (xB, yB); B covers trunc(width x scaleX) columns and
// trunc(height x scaleY) rows, and A's pixel (u, v) from there reads B's
// pixel (trunc(u / scaleX), trunc(v / scaleY)).
bool MasksOverlapScaled(const MaskView& a, std::int64_t xA, std::int64_t yA, const MaskView& b, std::int64_t xB,
                        std::int64_t yB, double scaleX, double scaleY);

}  // namespace qvx::lib
