/*
 * Shifts the implementation's clip rectangle by the handle's origin, in 64 bits so that no edge
 * wraps: x 10 with originX 5 gives left 15.
 */
#include "drawing/drawing_geometry.h"

namespace qvx::lib {

Bounds ClipBoundsOf(const cSurfaceHandle& handle) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  handle.implementation->GetClipRect(&x, &y, &width, &height);
  const std::int64_t left = std::int64_t{x} + handle.originX;
  const std::int64_t top = std::int64_t{y} + handle.originY;
  return Bounds{left, top, left + width, top + height};
}

}  // namespace qvx::lib
