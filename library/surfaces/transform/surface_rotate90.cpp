// Quarter turns: raw pixels moved, no arithmetic, any depth. The caller
// makes the destination with the source's height as its width and the
// source's width as its height.
#include <cstring>

#include "qvx/surface_implementation.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/transform/plain_copy.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

// Counter-clockwise, source (x, y) goes to (y, W - 1 - x); clockwise, to
// (H - 1 - y, x). Written per source row, one destination column per row.
template <std::int32_t kBytes>
void TurnPixels(const SurfaceDescriptor& source, SurfaceDescriptor& dest, bool clockwise) {
  const std::int32_t w = source.width;
  const std::int32_t h = source.height;
  // Moving one source pixel to the right moves this far in the destination.
  const std::intptr_t along = clockwise ? dest.rowStep : -static_cast<std::intptr_t>(dest.rowStep);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* from = source.PixelAddress(0, y);
    std::uint8_t* to = clockwise ? dest.PixelAddress(h - 1 - y, 0) : dest.PixelAddress(y, w - 1);
    for (std::int32_t x = 0; x < w; ++x, from += kBytes, to += along) std::memcpy(to, from, kBytes);
  }
}

void TurnPixels(const SurfaceDescriptor& source, SurfaceDescriptor& dest, bool clockwise) {
  switch (source.bytesPerPixel) {
    case 1: return TurnPixels<1>(source, dest, clockwise);
    case 2: return TurnPixels<2>(source, dest, clockwise);
    case 3: return TurnPixels<3>(source, dest, clockwise);
    default: return TurnPixels<4>(source, dest, clockwise);
  }
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise) {
  if (!dest || dest->IsScreenDC() || lib::HoldsRunForm(*dest) || dest->depth != depth) return 0;
  // A destination too small for the turned image is refused: nothing is
  // written outside it.
  if (dest->width < height || dest->height < width) return 0;
  if (IsCompressed()) {
    const lib::OwnedSurface copy = lib::PlainCopyOf(*this);
    return copy ? copy->Rotate90(dest, clockwise) : 0;
  }
  {
    const lib::SurfaceLock sourceLock(this);
    if (!sourceLock) return 0;
    const lib::SurfaceLock destLock(dest);
    if (!destLock) return 0;
    TurnPixels(*this, *dest, clockwise != 0);
  }
  if (alpha && (dest->alpha || dest->CreateAlphaChannel())) {
    cAlphaBufferSurface from;
    from.ConstructView(alpha, width, height, alphaRowStep);
    cAlphaBufferSurface to;
    to.ConstructView(dest->alpha, dest->width, dest->height, dest->alphaRowStep);
    from.Rotate90(&to, clockwise);
  }
  return 1;
}
