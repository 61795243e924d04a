// Rectangles and integer arithmetic of the drawing code. Coordinates that
// callers give are 32-bit but their sums and differences are not: edges and
// extents are carried in 64 bits and narrowed only where they are used.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "qvx/surface_handle.h"

namespace qvx::lib {

constexpr std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The remainder that takes the divisor's sign (divisor > 0): -1 mod 4 is 3.
constexpr std::int64_t FloorMod(std::int64_t value, std::int64_t divisor) {
  const std::int64_t remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}

// GDI keeps coordinates within 27 bits; no device has pixels beyond.
inline constexpr std::int64_t kGdiCoordinateLimit = std::int64_t{1} << 27;

constexpr std::int32_t GdiCoordinate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp(value, -kGdiCoordinateLimit, kGdiCoordinateLimit));
}

// A rectangle with exclusive right and bottom edges.
struct Bounds {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
};

constexpr Bounds Intersection(const Bounds& a, const Bounds& b) {
  return Bounds{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The box of two opposite corners given in any order.
constexpr Bounds BoxOfCorners(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return Bounds{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The surface's clip rectangle in the handle's coordinates.
Bounds ClipBoundsOf(const cSurfaceHandle& handle);

}  // namespace qvx::lib
