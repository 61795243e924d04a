// The tiled-image fill: the image repeated from a phase fixed by the
// target position and the fill's origin, tile by tile with the image's
// BlitRect.
#include <algorithm>
#include <new>

#include "drawing/drawing_geometry.h"
#include "drawing/fill_support.h"
#include "qvx/surface_handle.h"

QVX_EXPORT_VTABLE(CFillMosaic_vtable, 11CFillMosaic);

CFillMosaic::CFillMosaic(cSurfaceHandle* newImage, std::int32_t x, std::int32_t y)
    : image(newImage), originX(x), originY(y) {}

void* CFillMosaic::DeletingDestructor(std::uint32_t flags) { return qvx::lib::DestroyFill(this, flags); }

std::uint32_t CFillMosaic::SetOrigin(std::int32_t x, std::int32_t y) { return qvx::lib::ReplaceFillOrigin(*this, x, y); }

qvx::Bool32 CFillMosaic::FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2, qvx::Bool32) {
  if (!image) return 0;
  const std::int64_t tileWidth = image->GetWidth();
  const std::int64_t tileHeight = image->GetHeight();
  // An empty image has no pixel to show and no period to tile by.
  if (tileWidth <= 0 || tileHeight <= 0) return 0;
  // Each pixel's tile position depends on where it is, not on where the
  // rectangle starts, so only the part that the target's clip rectangle
  // keeps needs tiles.
  const qvx::lib::Bounds area =
      qvx::lib::Intersection(qvx::lib::Bounds{x1, y1, x2, y2}, qvx::lib::ClipBoundsOf(*target));
  if (area.Empty()) return 1;
  std::int64_t sourceY = qvx::lib::FloorMod(area.top + originY, tileHeight);
  for (std::int64_t y = area.top; y < area.bottom; sourceY = 0) {
    const std::int64_t height = std::min(tileHeight - sourceY, area.bottom - y);
    std::int64_t sourceX = qvx::lib::FloorMod(area.left + originX, tileWidth);
    for (std::int64_t x = area.left; x < area.right; sourceX = 0) {
      const std::int64_t width = std::min(tileWidth - sourceX, area.right - x);
      image->BlitRect(*target, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                      static_cast<std::int32_t>(sourceX), static_cast<std::int32_t>(sourceY),
                      static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 0, 0, 0, 0);
      x += width;
    }
    y += height;
  }
  return 1;
}

CFillMosaic* CFillMosaic_Construct(CFillMosaic* self, cSurfaceHandle* image, std::int32_t originX,
                                   std::int32_t originY) {
  return new (self) CFillMosaic(image, originX, originY);
}

CFillMosaic* CFillMosaic_CopyConstruct(CFillMosaic* self, const CFillMosaic* source) {
  return new (self) CFillMosaic(*source);
}

void CFillMosaic_Destruct(CFillMosaic* self) { qvx::lib::DestructFill(self); }
