// Blit, the path of nearly all drawing: this surface is the source. It
// clips, lets a display-driver destination take over, decodes the ink, and
// hands the pixels to the source's routines, or to BlitConvert between
// depths; then it copies the alpha plane and smooths edges when asked.
#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "surfaces/blit/blit_support.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

bool IsBlitMode(std::int32_t mode) { return mode == qvx::kBlitOpaque || mode == qvx::kBlitTransparent; }

}  // namespace

qvx::Bool32 cSurfaceImplementation::Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                         std::int32_t sourceX, std::int32_t sourceY, std::int32_t w, std::int32_t h,
                                         std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                         std::uint32_t blitFlags) {
  if (!IsBlitMode(mode) || !lib::BlitAcceptsInkCode(ink & lib::kInkCodeMask) || !dest || dest->IsScreenDC() ||
      lib::HoldsRunForm(*dest)) {
    return 0;
  }
  const lib::BlitArea requested{destX, destY, sourceX, sourceY, w, h};
  lib::BlitArea area = requested;
  if (!lib::ClipBlitArea(*this, *dest, area)) return 0;
  if (dest->AcceptsBlitFrom()) {
    return dest->BlitFrom(this, area.destX, area.destY, area.sourceX, area.sourceY, area.width, area.height, mode, ink,
                          parameter, blitFlags);
  }
  const lib::DecodedInk decoded = lib::DecodeInk(ink, parameter);
  if (!decoded.visible) return 1;
  const bool smooth = blitFlags & qvx::kBlitSmooth;
  if (depth != dest->depth) {
    // Smoothed here rather than inside the converted copy, which holds only
    // the clipped rectangle: the filter reads either depth as colours.
    const qvx::Bool32 drawn = BlitConvert(dest, area.destX, area.destY, area.sourceX, area.sourceY, area.width,
                                          area.height, mode, decoded.code, decoded.coefficient,
                                          blitFlags & ~qvx::kBlitSmooth);
    if (drawn && smooth) {
      const lib::SurfaceLock sourceLock(this);
      const lib::SurfaceLock destLock(dest);
      if (sourceLock && destLock) lib::SmoothBlitEdges(*this, *dest, requested, decoded.code, decoded.coefficient);
    }
    return drawn;
  }
  if (depth == 8 && (decoded.code != lib::kInkCopy || alpha) && !lib::PaletteCacheReady(*dest)) return 0;
  // A source in the transparent-run form draws with its compressed row.
  const PixelRoutineRow* row = routines;
  if (!row) return 0;
  const bool plain = decoded.code == lib::kInkCopy;
  const BlitRoutine copy = mode == qvx::kBlitTransparent ? row->blitTransparent : row->blitOpaque;
  const BlitInkRoutine combine = mode == qvx::kBlitTransparent ? row->blitTransparentInk : row->blitOpaqueInk;
  if (plain ? copy == nullptr : combine == nullptr) return 0;

  const lib::SurfaceLock sourceLock(this);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(dest);
  if (!destLock) return 0;
  if (plain) {
    copy(dest, area.destX, area.destY, this, area.sourceX, area.sourceY, area.width, area.height);
  } else {
    combine(dest, area.destX, area.destY, this, area.sourceX, area.sourceY, area.width, area.height, decoded.code,
            decoded.coefficient);
  }
  if (mode == qvx::kBlitOpaque && (blitFlags & qvx::kBlitCopyAlpha)) lib::CopyAlphaArea(*this, *dest, area);
  if (smooth) lib::SmoothBlitEdges(*this, *dest, requested, decoded.code, decoded.coefficient);
  return 1;
}
