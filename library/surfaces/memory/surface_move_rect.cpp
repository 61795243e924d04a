// Moving a rectangle inside one surface (window scrolling): both rectangles
// must lie inside the surface; the clip rectangle and the alpha plane play
// no part.
#include "pixel/row_copy.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"

namespace {

bool Inside(std::int32_t position, std::int32_t length, std::int32_t limit) {
  return position >= 0 && std::int64_t{position} + length <= limit;
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                                             std::int32_t sourceY, std::int32_t w, std::int32_t h) {
  if (w < 0 || h < 0 || qvx::lib::HoldsRunForm(*this)) return 0;
  if (!Inside(destX, w, width) || !Inside(destY, h, height) || !Inside(sourceX, w, width) ||
      !Inside(sourceY, h, height)) {
    return 0;
  }
  if (w == 0 || h == 0) return 1;
  const qvx::lib::SurfaceLock lock(this);
  if (lock) qvx::pixel::MoveRectInMemory(this, destX, destY, sourceX, sourceY, w, h);
  return 1;
}
