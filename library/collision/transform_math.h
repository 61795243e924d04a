// The arithmetic every turned or scaled shape shares, so that a pixel maps
// the same way in every test and a scaled size is the same everywhere:
// angles in degrees to double-precision cosine and sine, truncation toward
// zero of a mapped coordinate, and a size times a scale.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qvx::lib {

// Truncated toward zero, as a plain conversion does; values too large for
// any mask (and NaN) become a far coordinate that lies outside every mask.
inline std::int64_t TruncateTowardZero(double value) {
  constexpr double kFar = 4611686018427387904.0;  // 2^62
  if (!(value > -kFar)) return -static_cast<std::int64_t>(kFar);
  if (!(value < kFar)) return static_cast<std::int64_t>(kFar);
  return static_cast<std::int64_t>(value);
}

// A size (or a hot spot) times a scale, truncated toward zero, computed in
// double precision: the sprite's rectangle, the transformed image info, the
// scaled image and the scaled masks all take their sizes from here, so that
// none of them is a pixel off another. Held to the 32-bit range.
inline std::int32_t ScaledSize(std::int32_t size, double scale) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(TruncateTowardZero(size * scale),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

struct Rotation {
  double cosine = 1;
  double sine = 0;

  static Rotation OfDegrees(double degrees) {
    const double radians = degrees * 3.141592653589 / 180;
    return {std::cos(radians), std::sin(radians)};
  }
  // An offset in the turned object's own frame to where it lies on the
  // screen, and back.
  double ForwardX(double x, double y) const { return x * cosine + y * sine; }
  double ForwardY(double x, double y) const { return x * -sine + y * cosine; }
  double BackX(double x, double y) const { return x * cosine - y * sine; }
  double BackY(double x, double y) const { return x * sine + y * cosine; }
};

struct PlanePoint {
  double x;
  double y;
};

// The corners of a width x height rectangle turned about its hot spot,
// which lies at (x, y), with its far edges on its last pixels (at width - 1
// and height - 1): top-left, top-right, bottom-right, bottom-left.
inline std::array<PlanePoint, 4> LastPixelCorners(double x, double y, double hotSpotX, double hotSpotY, double width,
                                                  double height, const Rotation& turn) {
  const double right = width - 1 - hotSpotX;
  const double bottom = height - 1 - hotSpotY;
  const std::array<PlanePoint, 4> offsets{{{-hotSpotX, -hotSpotY}, {right, -hotSpotY}, {right, bottom},
                                           {-hotSpotX, bottom}}};
  std::array<PlanePoint, 4> corners;
  for (std::size_t i = 0; i < 4; ++i) {
    corners[i] = {x + turn.ForwardX(offsets[i].x, offsets[i].y), y + turn.ForwardY(offsets[i].x, offsets[i].y)};
  }
  return corners;
}

}  // namespace qvx::lib
