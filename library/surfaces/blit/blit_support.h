// What the blit operations share: the clipping of a blit rectangle, the
// copy of an alpha plane alongside the pixels, the palette cache that 8-bit
// destinations need, and the neighbourhood filter behind FilterBlit and the
// smoothing of blitted edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"

namespace qvx::lib {

struct BlitArea {
  std::int32_t destX;
  std::int32_t destY;
  std::int32_t sourceX;
  std::int32_t sourceY;
  std::int32_t width;
  std::int32_t height;
};

// A blit rectangle in wide arithmetic: callers' positions and sizes may be
// anything.
struct WideArea {
  std::int64_t dx, dy, sx, sy, w, h;

  explicit WideArea(const BlitArea& a) : dx(a.destX), dy(a.destY), sx(a.sourceX), sy(a.sourceY), w(a.width), h(a.height) {}

  bool IsEmpty() const { return w <= 0 || h <= 0; }
  BlitArea Narrow() const {
    return BlitArea{static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), static_cast<std::int32_t>(sx),
                    static_cast<std::int32_t>(sy), static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
  }
};

// A negative source position moves the destination position by as much;
// nothing is taken from beyond the source's size.
inline void ClipToSourceSize(const SurfaceDescriptor& source, WideArea& a) {
  if (a.sx < 0) {
    a.dx -= a.sx;
    a.w += a.sx;
    a.sx = 0;
  }
  if (a.sy < 0) {
    a.dy -= a.sy;
    a.h += a.sy;
    a.sy = 0;
  }
  a.w = std::min<std::int64_t>(a.w, source.width - a.sx);
  a.h = std::min<std::int64_t>(a.h, source.height - a.sy);
}

inline void ClipToDestClip(const SurfaceDescriptor& dest, WideArea& a) {
  if (a.dx < dest.clipLeft) {
    const std::int64_t cut = dest.clipLeft - a.dx;
    a.dx += cut;
    a.sx += cut;
    a.w -= cut;
  }
  if (a.dy < dest.clipTop) {
    const std::int64_t cut = dest.clipTop - a.dy;
    a.dy += cut;
    a.sy += cut;
    a.h -= cut;
  }
  a.w = std::min<std::int64_t>(a.w, dest.clipRight - a.dx);
  a.h = std::min<std::int64_t>(a.h, dest.clipBottom - a.dy);
}

// Clips against the source's full size and then against the destination's
// clip rectangle; false when nothing is left. Inline: every blit starts here.
inline bool ClipBlitArea(const SurfaceDescriptor& source, const SurfaceDescriptor& dest, BlitArea& area) {
  WideArea a(area);
  ClipToSourceSize(source, a);
  ClipToDestClip(dest, a);
  if (a.IsEmpty()) return false;
  area = a.Narrow();
  return true;
}

// At depth 8 the routines map colours through the palette's 5-5-5 cache,
// which must exist; other depths need nothing.
bool PaletteCacheReady(const cSurfaceImplementation& surface);

// Copies the area's alpha bytes from the source's plane into the
// destination's, creating the destination's plane when it has none. Both
// surfaces are locked by the caller.
void CopyAlphaArea(cSurfaceImplementation& source, cSurfaceImplementation& dest, const BlitArea& area);

// A neighbourhood filter over an area: for every destination pixel of the
// area widened by the margins, the kernel blocks around it (destination as
// it was before the filter wrote, source at the matching position) go to
// the filter and its result is stored.
struct FilterRequest {
  BlitArea area;  // inside the source; it may reach beyond the destination's clip
  std::int32_t kernelWidth;
  std::int32_t kernelHeight;
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::int32_t marginX;
  std::int32_t marginY;
  SurfaceFilterFunction filter;
  qvx::Word user;
  // Only source pixels inside sourceBounds are read (the others read as the
  // source's transparent colour) and only destination pixels inside
  // destBounds are read (the edge ones repeat beyond); only those inside
  // destBounds and the destination's clip rectangle are written.
  SurfaceRect sourceBounds;
  SurfaceRect destBounds;
};

// False when the working memory cannot be had or a routine is missing.
// Both surfaces are locked by the caller.
bool FilterArea(cSurfaceImplementation& source, cSurfaceImplementation& dest, const FilterRequest& request);

// The smoothing of a blit's edges (blit flag 1): the image the blit took
// from the source (`requested`, the blit's rectangle before any clipping)
// is filtered with a margin of one pixel, inside the destination's clip
// rectangle. `code` and `coefficient` are the decoded ink: a coloured
// outline for ink 6 with a colour. Both surfaces are locked by the caller.
void SmoothBlitEdges(cSurfaceImplementation& source, cSurfaceImplementation& dest, const BlitArea& requested,
                     std::int32_t code, std::int32_t coefficient);

// The clip rectangle as a rectangle (possibly empty).
SurfaceRect ClipRectOf(const SurfaceDescriptor& surface);

// w x h colours in row order; a pixel outside `bounds` reads as the
// surface's transparent colour or, `clamped`, as the nearest pixel inside.
// The surface is locked by the caller.
void ReadColourBlock(const cSurfaceImplementation& surface, const SurfaceRect& bounds, std::int64_t x, std::int64_t y,
                     std::int32_t w, std::int32_t h, COLORREF32* block, bool clamped);

}  // namespace qvx::lib
