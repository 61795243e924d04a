// The surface handle's fills with fill objects.
#include "drawing/drawing_geometry.h"
#include "qvx/fills.h"
#include "qvx/surface_handle.h"

qvx::Bool32 cSurfaceHandle::FillRectWithFill(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                             CFillData* fill) {
  if (!fill) return 0;
  return fill->FillRect(this, x, y, qvx::lib::ClampToInt32(std::int64_t{x} + width),
                        qvx::lib::ClampToInt32(std::int64_t{y} + height), 0);
}

// As a pattern spread over the largest area, seen from the fill's origin.
qvx::Bool32 cSurfaceHandle::FillWithFill(CFillData* fill) {
  if (!fill) return 0;
  return fill->FillSurface(this, 0x7FFFFFFF, 0x7FFFFFFF, 0);
}
