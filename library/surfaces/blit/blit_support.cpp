/*
 * Gives blits their work beyond the plain pixel routines: copying alpha planes, reading blocks of
 * colours and filtering neighbourhoods. SmoothBlitEdges limits the request to the source,
 * describes it in a FilterRequest and passes it to FilterArea. That takes a snapshot of the
 * destination, gathers one destination block and one source block for each pixel, and stores what
 * the filter returns. Pixels are read as colours through each surface's own routines, so source
 * and destination may differ in depth.
 */
#include "surfaces/blit/blit_support.h"

#include <algorithm>

#include "pixel/routine_table.h"
#include "qvx/memory.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/blit/edge_filters.h"
#include "surfaces/blit/ink_decode.h"
#include "palettes/shared_palette.h"
#include "surfaces/surface_palette_support.h"

namespace qvx::lib {

namespace {

// The pixel as a colour; at depth 8 its palette entry.
COLORREF32 PixelColour(const SurfaceDescriptor& surface, std::int32_t x, std::int32_t y) {
  const std::uint32_t value = surface.routines->getPixel(&surface, x, y);
  return surface.depth == 8 ? PaletteEntryWord(surface.palette, value) : value;
}

// The right and bottom edges are exclusive: x 10 with width 5 holds 10 to 14.
bool Contains(const SurfaceRect& r, std::int64_t x, std::int64_t y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool IsEmpty(const SurfaceRect& r) { return r.width <= 0 || r.height <= 0; }

// The part of the rectangle (x, y, w, h) inside `b` (width or height 0 when
// empty). Wide arithmetic: callers' margins and kernels may be anything.
SurfaceRect Intersection(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, const SurfaceRect& b) {
  const std::int64_t left = std::max<std::int64_t>(x, b.x);
  const std::int64_t top = std::max<std::int64_t>(y, b.y);
  const std::int64_t right = std::min(x + w, std::int64_t{b.x} + b.width);
  const std::int64_t bottom = std::min(y + h, std::int64_t{b.y} + b.height);
  // Rectangles that merely touch share no pixel, so equal edges count as empty too.
  if (left >= right || top >= bottom) return SurfaceRect{0, 0, 0, 0};
  return SurfaceRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                     static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

}  // namespace

bool PaletteCacheReady(const cSurfaceImplementation& surface) {
  return surface.depth != 8 || LockSharedPaletteCache(surface.palette);
}

void CopyAlphaArea(cSurfaceImplementation& source, cSurfaceImplementation& dest, const BlitArea& area) {
  // A source without an alpha plane leaves the destination's plane as it was. The caller is not
  // told when a new plane cannot be created.
  if (!source.alpha) return;
  if (!dest.alpha && !dest.CreateAlphaChannel()) return;
  // The views present both planes as surfaces, so an ordinary copy blit moves the alpha bytes at
  // the same coordinates as the pixels.
  cAlphaBufferSurface from;
  from.ConstructView(source.alpha, source.width, source.height, source.alphaRowStep);
  cAlphaBufferSurface to;
  to.ConstructView(dest.alpha, dest.width, dest.height, dest.alphaRowStep);
  from.Blit(&to, area.destX, area.destY, area.sourceX, area.sourceY, area.width, area.height, 0, kInkCopy, 0, 0);
}

SurfaceRect ClipRectOf(const SurfaceDescriptor& surface) {
  return SurfaceRect{surface.clipLeft, surface.clipTop, surface.clipRight - surface.clipLeft,
                     surface.clipBottom - surface.clipTop};
}

void ReadColourBlock(const cSurfaceImplementation& surface, const SurfaceRect& bounds, std::int64_t x, std::int64_t y,
                     std::int32_t w, std::int32_t h, COLORREF32* block, bool clamped) {
  // Empty bounds must also rule out the clamping below, because std::clamp needs a low limit no
  // greater than its high one. The whole block then reads as the transparent colour.
  const bool readable = !IsEmpty(bounds) && surface.routines && surface.routines->getPixel;
  for (std::int32_t by = 0; by < h; ++by) {
    for (std::int32_t bx = 0; bx < w; ++bx) {
      std::int64_t px = x + bx;
      std::int64_t py = y + by;
      COLORREF32& out = block[static_cast<std::size_t>(by) * w + bx];
      if (readable && clamped) {
        px = std::clamp<std::int64_t>(px, bounds.x, std::int64_t{bounds.x} + bounds.width - 1);
        py = std::clamp<std::int64_t>(py, bounds.y, std::int64_t{bounds.y} + bounds.height - 1);
      }
      out = readable && Contains(bounds, px, py)
                ? PixelColour(surface, static_cast<std::int32_t>(px), static_cast<std::int32_t>(py))
                : surface.transparentColor;
    }
  }
}

bool FilterArea(cSurfaceImplementation& source, cSurfaceImplementation& dest, const FilterRequest& r) {
  const BlitArea& a = r.area;
  const SurfaceRect dc = ClipRectOf(dest);
  const SurfaceRect allowed = Intersection(r.destBounds.x, r.destBounds.y, r.destBounds.width, r.destBounds.height, dc);
  // With destX 10, width 5 and a margin of 1, this asks for x 9 with width 7, the pixels 9 to 15,
  // before cutting to what may be written.
  const SurfaceRect written = Intersection(std::int64_t{a.destX} - r.marginX, std::int64_t{a.destY} - r.marginY,
                                           std::int64_t{a.width} + 2 * std::int64_t{r.marginX},
                                           std::int64_t{a.height} + 2 * std::int64_t{r.marginY}, allowed);
  // Nothing to write counts as success, even if a routine is missing.
  if (IsEmpty(written)) return true;
  if (!dest.routines || !dest.routines->setPixel || !dest.routines->getPixel || !source.routines ||
      !source.routines->getPixel || !r.filter) {
    return false;
  }
  // The destination as it was, over what the kernels read: the written
  // area widened by the kernel, kept inside the destination bounds.
  const SurfaceRect kept = Intersection(std::int64_t{written.x} - r.hotSpotX, std::int64_t{written.y} - r.hotSpotY,
                                        std::int64_t{written.width} + r.kernelWidth - 1,
                                        std::int64_t{written.height} + r.kernelHeight - 1, r.destBounds);
  const std::uint64_t kernelSize =
      static_cast<std::uint64_t>(r.kernelWidth) * static_cast<std::uint64_t>(r.kernelHeight);
  // The limit is halved because the destination and source blocks share one allocation.
  if (IsEmpty(kept) || kernelSize > (kLargestBlock / sizeof(COLORREF32)) / 2) return false;
  COLORREF32* before = nullptr;
  COLORREF32* blocks = nullptr;
  // Both pointers start as null, so the failure path can pass both to FreeBlock whichever
  // allocation failed.
  if (!AllocateBlock(static_cast<std::size_t>(kept.width) * static_cast<std::size_t>(kept.height), before, false) ||
      !AllocateBlock(2 * static_cast<std::size_t>(kernelSize), blocks, false)) {
    FreeBlock(before);
    FreeBlock(blocks);
    return false;
  }
  // Later pixels have already written ones as neighbours; without this snapshot the filter would
  // feed on its own results.
  for (std::int32_t y = 0; y < kept.height; ++y) {
    for (std::int32_t x = 0; x < kept.width; ++x) {
      before[static_cast<std::size_t>(y) * kept.width + x] = PixelColour(dest, kept.x + x, kept.y + y);
    }
  }
  COLORREF32* destBlock = blocks;
  COLORREF32* sourceBlock = blocks + static_cast<std::size_t>(kernelSize);
  // With sourceX 4 and destX 10 the offset is -6, so destination pixel 9 matches source pixel 3,
  // just outside an image that starts at 4.
  const std::int64_t toSourceX = std::int64_t{a.sourceX} - a.destX;
  const std::int64_t toSourceY = std::int64_t{a.sourceY} - a.destY;
  for (std::int32_t y = written.y; y < written.y + written.height; ++y) {
    for (std::int32_t x = written.x; x < written.x + written.width; ++x) {
      const std::int64_t top = std::int64_t{y} - r.hotSpotY;
      const std::int64_t left = std::int64_t{x} - r.hotSpotX;
      for (std::int32_t by = 0; by < r.kernelHeight; ++by) {
        // Clamping repeats the snapshot's edge rows and columns for kernel positions beyond it;
        // subtracting its origin turns a surface position into an index.
        const auto ky = static_cast<std::size_t>(
            std::clamp<std::int64_t>(top + by, kept.y, std::int64_t{kept.y} + kept.height - 1) - kept.y);
        for (std::int32_t bx = 0; bx < r.kernelWidth; ++bx) {
          const auto kx = static_cast<std::size_t>(
              std::clamp<std::int64_t>(left + bx, kept.x, std::int64_t{kept.x} + kept.width - 1) - kept.x);
          destBlock[static_cast<std::size_t>(by) * r.kernelWidth + bx] = before[ky * kept.width + kx];
        }
      }
      // Unlike the destination, the source is not clamped: beyond the image the filter sees the
      // transparent colour instead of repeated edge pixels.
      ReadColourBlock(source, r.sourceBounds, left + toSourceX, top + toSourceY, r.kernelWidth, r.kernelHeight,
                      sourceBlock, false);
      dest.routines->setPixel(&dest, x, y, r.filter(destBlock, sourceBlock, r.user));
    }
  }
  FreeBlock(before);
  FreeBlock(blocks);
  return true;
}

void SmoothBlitEdges(cSurfaceImplementation& source, cSurfaceImplementation& dest, const BlitArea& requested,
                     std::int32_t code, std::int32_t coefficient) {
  // The image is what the blit takes from the source, before the
  // destination's clip rectangle cut it: source pixels beyond that clip
  // still shape the outline of what was drawn inside it.
  WideArea wide(requested);
  ClipToSourceSize(source, wide);
  // An 8-bit destination needs its palette cache before setPixel; without it the blit simply stays
  // unsmoothed.
  if (wide.IsEmpty() || !PaletteCacheReady(dest)) return;
  const BlitArea area = wide.Narrow();
  const COLORREF32 outline = static_cast<std::uint32_t>(coefficient) & 0x00FFFFFF;
  // The filter gets a single user word, either the outline or the source's transparent colour.
  // Code 6 with a colour of 0 therefore uses the ordinary filter.
  const bool coloured = code == 6 && outline != 0;
  FilterRequest request{};
  // Both edge filters read nine entries with the centre at index 4, so the kernel size and hot
  // spot must change together with them.
  request.kernelWidth = 3;
  request.kernelHeight = 3;
  request.hotSpotX = 1;
  request.hotSpotY = 1;
  request.marginX = 1;
  request.marginY = 1;
  request.filter = coloured ? ColouredEdgeFilter : EdgeFilter;
  request.user = coloured ? outline : source.transparentColor;
  // Written only inside the clip rectangle; read wherever the surface is.
  request.destBounds = SurfaceRect{0, 0, dest.width, dest.height};
  if (!source.IsCompressed()) {
    request.area = area;
    request.sourceBounds = SurfaceRect{area.sourceX, area.sourceY, area.width, area.height};
    FilterArea(source, dest, request);
    return;
  }
  // The filter reads single pixels, which a compressed source cannot give:
  // it reads a plain copy of the image instead.
  cSurfaceImplementation* copy = source.CreateSimilar(area.width, area.height);
  if (!copy) return;
  if (source.Blit(copy, 0, 0, area.sourceX, area.sourceY, area.width, area.height, 0, kInkCopy, 0, 0)) {
    // The inner scope ends the lock before the copy is released.
    const SurfaceLock lock(copy);
    if (lock) {
      // The copy holds just the clipped area, so source positions start at 0 here while the
      // destination position stays the same.
      request.area = BlitArea{area.destX, area.destY, 0, 0, area.width, area.height};
      request.sourceBounds = SurfaceRect{0, 0, area.width, area.height};
      FilterArea(*copy, dest, request);
    }
  }
  copy->Release();
}

}  // namespace qvx::lib
