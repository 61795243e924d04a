// The blits that compute each written colour by a caller's function: per
// pixel (BlitWithCallback) or from a neighbourhood (FilterBlit), with the
// block readers that the neighbourhood filter uses.
#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "surfaces/blit/blit_support.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

// No depth conversion happens here, so both surfaces must share one depth, and a result of 0 means
// the callback routine was not run. The rectangle is clipped against both surfaces before anything
// is read.
qvx::Bool32 cSurfaceImplementation::BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX,
                                                     std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                                                     std::int32_t w, std::int32_t h, std::int32_t mode,
                                                     SurfacePixelCallback callback, qvx::Word user) {
  if (!dest || !callback || dest->IsScreenDC() || lib::HoldsRunForm(*dest) || depth != dest->depth) return 0;
  lib::BlitArea area{destX, destY, sourceX, sourceY, w, h};
  if (!lib::ClipBlitArea(*this, *dest, area)) return 0;
  // The callback routines read single pixels, which a compressed source
  // cannot give: a plain copy of the clipped part is drawn instead.
  if (IsCompressed()) {
    // The copy is only as large as the clipped part, which moves to its corner: a part of 20 by 8
    // at (10, 5) in the source lies at (0, 0) in the copy, so the second call reads from 0, 0.
    cSurfaceImplementation* copy = CreateSimilar(area.width, area.height);
    if (!copy) return 0;
    qvx::Bool32 result = Blit(copy, 0, 0, area.sourceX, area.sourceY, area.width, area.height, 0, lib::kInkCopy, 0, 0);
    if (result) {
      result =
          copy->BlitWithCallback(dest, area.destX, area.destY, 0, 0, area.width, area.height, mode, callback, user);
    }
    // The copy belongs to this call and is released whether or not the drawing worked.
    copy->Release();
    return result;
  }
  if (!lib::PaletteCacheReady(*dest)) return 0;
  // Only mode 1 picks the transparent routine; every other value falls to the opaque one. Without
  // a routine table the choice is null and the call fails before anything is locked.
  const BlitCallbackRoutine routine =
      !routines ? nullptr : (mode == 1 ? routines->blitTransparentCallback : routines->blitOpaqueCallback);
  if (!routine) return 0;
  // Pixels that cannot be reached are not drawn, and that is a failure.
  const lib::SurfaceLock sourceLock(this);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(dest);
  if (!destLock) return 0;
  routine(dest, area.destX, area.destY, this, area.sourceX, area.sourceY, area.width, area.height, callback, user);
  return 1;
}

qvx::Bool32 cSurfaceImplementation::FilterBlit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                                               std::int32_t h, std::int32_t kernelWidth, std::int32_t kernelHeight,
                                               std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t marginX,
                                               std::int32_t marginY, SurfaceFilterFunction filter, qvx::Word user) {
  if (!dest || !filter || dest->IsScreenDC() || lib::HoldsRunForm(*dest) || depth != dest->depth) return 0;
  // At 8 bits or fewer a pixel is a palette index, so colours can be read and written only with a
  // palette on both sides and a ready cache for the destination. Deeper surfaces skip these tests.
  if (depth <= 8 && (!palette || !dest->palette || !lib::PaletteCacheReady(*dest))) return 0;
  lib::BlitArea area{destX, destY, sourceX, sourceY, w, h};
  if (!lib::ClipBlitArea(*this, *dest, area) || kernelWidth <= 0 || kernelHeight <= 0) return 0;
  const lib::SurfaceLock sourceLock(this);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(dest);
  if (!destLock) return 0;
  // Filled by position, so the order here must follow the struct's fields. Both clip rectangles
  // are taken while the locks are held.
  const lib::FilterRequest request{area,
                                   kernelWidth,
                                   kernelHeight,
                                   hotSpotX,
                                   hotSpotY,
                                   marginX,
                                   marginY,
                                   filter,
                                   user,
                                   lib::ClipRectOf(*this),
                                   lib::ClipRectOf(*dest)};
  return lib::FilterArea(*this, *dest, request) ? 1 : 0;
}

// Differs from ReadBlockClamped only in the last argument to ReadColourBlock. A null block or an
// empty size returns before the lock is tried.
void cSurfaceImplementation::ReadBlock(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                       COLORREF32* block) {
  if (!block || w <= 0 || h <= 0) return;
  const lib::SurfaceLock lock(this);
  // A failed lock does not end the call: the bounds become empty, so no position counts as inside,
  // and the block is still handed to the reader.
  const lib::SurfaceRect bounds = lock ? lib::ClipRectOf(*this) : lib::SurfaceRect{0, 0, 0, 0};
  lib::ReadColourBlock(*this, bounds, x, y, w, h, block, false);
}

void cSurfaceImplementation::ReadBlockClamped(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                              COLORREF32* block) {
  if (!block || w <= 0 || h <= 0) return;
  const lib::SurfaceLock lock(this);
  const lib::SurfaceRect bounds = lock ? lib::ClipRectOf(*this) : lib::SurfaceRect{0, 0, 0, 0};
  lib::ReadColourBlock(*this, bounds, x, y, w, h, block, true);
}
