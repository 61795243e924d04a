// Stretch: a source rectangle drawn into a destination rectangle of another
// size, with the mode, ink and alpha handling of Blit. This surface is the
// source. Point sampling works in place when nothing else is asked for;
// resampling and every other case go through a temporary surface of this
// surface's format, which is then blitted.
#include <algorithm>

#include "pixel/formats.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/blit/ink_decode.h"
#include "surfaces/owned_surface.h"
#include "surfaces/transform/plain_copy.h"
#include "surfaces/transform/stretch_nearest.h"
#include "surfaces/memory/surface_memory.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kResampling = qvx::kStretchResample | qvx::kStretchResampleTransparent;

struct StretchArea {
  std::int32_t destX;
  std::int32_t destY;
  std::int32_t destWidth;
  std::int32_t destHeight;
  std::int32_t sourceX;
  std::int32_t sourceY;
  std::int32_t sourceWidth;
  std::int32_t sourceHeight;
};

// The source rectangle is never clipped: it lies wholly inside or is refused.
bool InsideSource(const SurfaceDescriptor& source, const StretchArea& a) {
  return a.sourceX >= 0 && a.sourceY >= 0 && a.sourceWidth >= 1 && a.sourceHeight >= 1 &&
         std::int64_t{a.sourceX} + a.sourceWidth <= source.width &&
         std::int64_t{a.sourceY} + a.sourceHeight <= source.height;
}

// Views of two alpha planes, the destination's limited to its surface's clip.
struct AlphaViews {
  AlphaViews(cSurfaceImplementation& source, cSurfaceImplementation& dest) {
    from.ConstructView(source.alpha, source.width, source.height, source.alphaRowStep);
    to.ConstructView(dest.alpha, dest.width, dest.height, dest.alphaRowStep);
    to.clipLeft = dest.clipLeft;
    to.clipTop = dest.clipTop;
    to.clipRight = dest.clipRight;
    to.clipBottom = dest.clipBottom;
  }
  cAlphaBufferSurface from;
  cAlphaBufferSurface to;
};

void PointSample(SurfaceDescriptor& dest, const SurfaceDescriptor& source, const StretchArea& a, bool clipped) {
  (clipped ? lib::StretchNearestClipped : lib::StretchNearest)(
      dest, a.destX, a.destY, source, a.sourceX, a.sourceY, a.destWidth, a.destHeight, a.sourceWidth, a.sourceHeight);
}

// Same depth, opaque, plain copy: the rows go straight into the destination.
qvx::Bool32 StretchInPlace(cSurfaceImplementation& source, cSurfaceImplementation& dest, const StretchArea& a,
                           bool clipped, std::uint32_t flags) {
  const bool withAlpha = (flags & qvx::kStretchAlpha) && source.alpha;
  if (withAlpha && !lib::HasStretchRoutines(qvx::pixel::kFormat8)) return 0;
  const lib::SurfaceLock sourceLock(&source);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(&dest);
  if (!destLock) return 0;
  PointSample(dest, source, a, clipped);
  if (withAlpha && (dest.alpha || dest.CreateAlphaChannel())) {
    AlphaViews views(source, dest);
    PointSample(views.to, views.from, a, clipped);
  }
  return 1;
}

// Another depth, transparency or an ink: point-sampled into a temporary of
// the visible size that starts as the transparent colour, then blitted.
qvx::Bool32 StretchThroughCopy(cSurfaceImplementation& source, cSurfaceImplementation& dest, const StretchArea& a,
                               const lib::SurfaceRect& visible, std::int32_t mode, const lib::DecodedInk& ink,
                               std::uint32_t flags) {
  const lib::OwnedSurface copy(source.CreateSimilar(visible.width, visible.height));
  if (!copy) return 0;
  copy->FillRect(0, 0, visible.width, visible.height, source.transparentColor);
  const std::uint32_t copyFlags = (mode == qvx::kBlitTransparent || (flags & qvx::kStretchAlpha)) ? qvx::kStretchAlpha : 0;
  source.Stretch(copy.get(), a.destX - visible.x, a.destY - visible.y, a.destWidth, a.destHeight, a.sourceX, a.sourceY,
                 a.sourceWidth, a.sourceHeight, qvx::kBlitOpaque, lib::kInkCopy, 0, copyFlags);
  copy->Blit(&dest, visible.x, visible.y, 0, 0, visible.width, visible.height, mode, ink.code,
             static_cast<qvx::Word>(ink.coefficient), (flags & qvx::kStretchAlpha) ? qvx::kBlitCopyAlpha : 0);
  return 1;
}

// Filtered: resampled into a temporary of the whole destination size, then
// blitted. A temporary that cannot be made leaves the destination as it was.
qvx::Bool32 StretchResampled(cSurfaceImplementation& source, cSurfaceImplementation& dest, const StretchArea& a,
                             std::int32_t mode, const lib::DecodedInk& ink, std::uint32_t flags) {
  const lib::SurfaceLock sourceLock(&source);
  if (!sourceLock) return 0;
  const lib::SurfaceLock destLock(&dest);
  if (!destLock) return 0;
  const lib::OwnedSurface scaled(source.CreateSimilar(std::max(a.destWidth, 1), std::max(a.destHeight, 1)));
  if (!scaled) return 1;
  // An alpha plane always tells the holes.
  const bool transparencyAware = (flags & qvx::kStretchResampleTransparent) || source.alpha;
  cSurfaceImplementation::Resample(&source, a.sourceX, a.sourceY, a.sourceWidth, a.sourceHeight, scaled.get(),
                                   a.destWidth, a.destHeight, transparencyAware, source.transparentColor);
  if (source.alpha && (mode == qvx::kBlitTransparent || (flags & qvx::kStretchAlpha)) && scaled->CreateAlphaChannel()) {
    AlphaViews views(source, *scaled);
    views.from.Stretch(&views.to, 0, 0, a.destWidth, a.destHeight, a.sourceX, a.sourceY, a.sourceWidth, a.sourceHeight,
                       qvx::kBlitOpaque, lib::kInkCopy, 0, qvx::kStretchResample);
  }
  scaled->Blit(&dest, a.destX, a.destY, 0, 0, scaled->width, scaled->height, mode, ink.code,
               static_cast<qvx::Word>(ink.coefficient), (flags & qvx::kStretchAlpha) ? qvx::kBlitCopyAlpha : 0);
  return 1;
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                                            std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX,
                                            std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                                            std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                            std::uint32_t flags) {
  if (destWidth == sourceWidth && destHeight == sourceHeight) {
    return Blit(dest, destX, destY, sourceX, sourceY, sourceWidth, sourceHeight, mode, ink, parameter,
                (flags & qvx::kStretchAlpha) ? qvx::kBlitCopyAlpha : 0);
  }
  if ((mode != qvx::kBlitOpaque && mode != qvx::kBlitTransparent) || !lib::BlitAcceptsInkCode(ink & lib::kInkCodeMask) || !dest ||
      dest->IsScreenDC() || lib::HoldsRunForm(*dest)) {
    return 0;
  }
  const StretchArea area{destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight};
  if (!InsideSource(*this, area)) return 0;
  const std::optional<lib::SurfaceRect> visible = lib::ClipToClipRect(*dest, destX, destY, destWidth, destHeight);
  if (!visible) return 0;
  const bool clipped =
      visible->x != destX || visible->y != destY || visible->width != destWidth || visible->height != destHeight;
  if (dest->AcceptsStretchFrom()) {
    return dest->StretchFrom(this, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight,
                             mode, ink, parameter, flags);
  }
  const lib::DecodedInk decoded = lib::DecodeInk(ink, parameter);
  if (!decoded.visible) return 1;
  if (IsCompressed()) {
    const lib::OwnedSurface copy = lib::PlainCopyOf(*this);
    return copy ? copy->Stretch(dest, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight,
                                mode, ink, parameter, flags)
                : 0;
  }
  if (flags & kResampling) return StretchResampled(*this, *dest, area, mode, decoded, flags);
  if (!lib::PointSamplingFits(destWidth, sourceWidth) || !lib::HasStretchRoutines(formatIndex)) return 0;
  if (dest->depth == depth && mode == qvx::kBlitOpaque && decoded.code == lib::kInkCopy) {
    return StretchInPlace(*this, *dest, area, clipped, flags);
  }
  return StretchThroughCopy(*this, *dest, area, *visible, mode, decoded, flags);
}
