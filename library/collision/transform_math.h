// The arithmetic every turned or scaled test shares, so that a pixel maps
// the same way in every test: angles in degrees to double-precision cosine
// and sine, and truncation toward zero of a mapped coordinate.
#pragma once

#include <cmath>
#include <cstdint>

namespace qvx::lib {

// Truncated toward zero, as a plain conversion does; values too large for
// any mask (and NaN) become a far coordinate that lies outside every mask.
inline std::int64_t TruncateTowardZero(double value) {
  constexpr double kFar = 4611686018427387904.0;  // 2^62
  if (!(value > -kFar)) return -static_cast<std::int64_t>(kFar);
  if (!(value < kFar)) return static_cast<std::int64_t>(kFar);
  return static_cast<std::int64_t>(value);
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

}  // namespace qvx::lib
