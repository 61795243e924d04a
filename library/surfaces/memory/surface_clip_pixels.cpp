// The clip rectangle and single pixels of the memory surfaces: the checked
// members clip and lock, the direct members trust callers that did both.
#include <algorithm>

#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/surface_palette_support.h"

namespace lib = qvx::lib;

namespace {

// Memory that is always mapped needs no lock for one pixel.
template <typename Write>
void WriteOnePixel(cSurfaceImplementation& surface, Write write) {
  if (surface.allocation) {
    write();
    return;
  }
  const lib::SurfaceLock lock(&surface);
  if (lock) write();
}

}  // namespace

void cSurfaceImplementation::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  clipLeft = std::max(x, 0);
  clipTop = std::max(y, 0);
  clipRight = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{x} + w, width));
  clipBottom = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{y} + h, height));
}

void cSurfaceImplementation::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  if (!lib::InsideClip(*this, x, y) || !lib::HasPlainPixels(*this)) return;
  WriteOnePixel(*this, [&] { SetPixelByteDirect(x, y, index); });
}

void cSurfaceImplementation::SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  if (!lib::InsideClip(*this, x, y) || !routines || !routines->setPixel) return;
  WriteOnePixel(*this, [&] { routines->setPixel(this, x, y, colour); });
}

qvx::Bool32 cSurfaceImplementation::GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) {
  if (!value || !lib::InsideClip(*this, x, y) || !routines || !routines->getPixel) return 0;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  *value = routines->getPixel(this, x, y);
  return 1;
}

qvx::Bool32 cSurfaceImplementation::GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) {
  if (!colour || !lib::InsideClip(*this, x, y) || !routines || !routines->getPixel) return 0;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  *colour = GetPixelColorDirect(x, y);
  return 1;
}

COLORREF32 cSurfaceImplementation::GetPixelColorDirect(std::int32_t x, std::int32_t y) {
  if (!routines || !routines->getPixel) return 0;
  const std::uint32_t value = routines->getPixel(this, x, y);
  return depth == 8 ? lib::PaletteEntryWord(palette, value) : value;
}

std::uint8_t cSurfaceImplementation::GetPixelByteDirect(std::int32_t x, std::int32_t y) {
  return pixels[static_cast<std::intptr_t>(y) * rowStep + x];
}

void cSurfaceImplementation::SetPixelDirect(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  if (routines && routines->setPixel) routines->setPixel(this, x, y, colour);
}

void cSurfaceImplementation::SetPixelByteDirect(std::int32_t x, std::int32_t y, std::uint8_t value) {
  pixels[static_cast<std::intptr_t>(y) * rowStep + x] = value;
}
