// Blits between depths, with a clipped rectangle and a decoded ink. A plain
// opaque copy converts rows straight into the destination; anything else
// (transparency, an ink, smoothing) converts into a temporary surface of the
// destination's depth first and blits that.
#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "surfaces/blit/blit_support.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

// The temporary copies convert plainly and bring the alpha plane along.
constexpr std::uint32_t CopyFlags(std::uint32_t flags) { return (flags & ~qvx::kBlitSmooth) | qvx::kBlitCopyAlpha; }

// Whether the source's row has a converter into the destination's format.
bool CanConvert(const cSurfaceImplementation& source, const cSurfaceImplementation& dest) {
  if (!source.routines || !source.routines->convertRows) return false;
  const PixelConverterTable* table = qvx::pixel::PixelConverterTableOf(source.formatIndex);
  return table && dest.formatIndex >= 0 && dest.formatIndex <= 4 && table->converters[dest.formatIndex];
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::BlitConvert(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                                std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                                                std::int32_t h, std::int32_t mode, std::int32_t code,
                                                std::int32_t coefficient, std::uint32_t blitFlags) {
  if (!dest || lib::HoldsRunForm(*dest) || (mode != 0 && mode != 1) || !lib::RoutinesAcceptInkCode(code)) return 0;
  // Blit clipped the rectangle already; other callers may not have.
  lib::BlitArea area{destX, destY, sourceX, sourceY, w, h};
  if (!lib::ClipBlitArea(*this, *dest, area)) return 0;

  if (IsCompressed()) {
    cSurfaceImplementation* copy = CreateSimilar(area.width, area.height);
    if (!copy) return 0;
    qvx::Bool32 result = Blit(copy, 0, 0, area.sourceX, area.sourceY, area.width, area.height, 0, lib::kInkCopy, 0,
                              CopyFlags(blitFlags));
    if (result) {
      result = copy->BlitConvert(dest, area.destX, area.destY, 0, 0, area.width, area.height, mode, code, coefficient,
                                 blitFlags);
    }
    copy->Release();
    return result;
  }

  if (mode != 0 || code != lib::kInkCopy || (blitFlags & qvx::kBlitSmooth)) {
    cSurfaceImplementation* converted = dest->CreateSimilar(area.width, area.height);
    if (!converted) return 0;
    // Snapped to the destination's depth, so transparent pixels stay so.
    converted->SetTransparentColor(GetTransparentColor());
    qvx::Bool32 result = BlitConvert(converted, 0, 0, area.sourceX, area.sourceY, area.width, area.height, 0,
                                     lib::kInkCopy, 0, CopyFlags(blitFlags));
    // Decoded codes read back the same: 1 with a coefficient of 1..127, or
    // 2 to 12 with the caller's parameter.
    if (result) {
      result = converted->Blit(dest, area.destX, area.destY, 0, 0, area.width, area.height, mode, code, coefficient,
                               blitFlags);
    }
    converted->Release();
    return result;
  }

  if (!lib::PaletteCacheReady(*this) || !lib::PaletteCacheReady(*dest) || !CanConvert(*this, *dest)) return 0;
  const lib::SurfaceLock sourceLock(this);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(dest);
  if (!destLock) return 0;
  routines->convertRows(dest, area.destX, area.destY, area.width * dest->bytesPerPixel, this, area.sourceX,
                        area.sourceY, area.width, area.height);
  if (blitFlags & qvx::kBlitCopyAlpha) lib::CopyAlphaArea(*this, *dest, area);
  return 1;
}
