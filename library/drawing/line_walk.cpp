/*
 * Cuts a segment to a clip rectangle and then plots it pixel by pixel. ClipSegment moves the end
 * points in place and PlotLine walks between them, either writing pixels directly under one lock
 * or going through the surface's pixel operations. The clipping keeps the right and bottom edges,
 * so the plotting must still drop the pixels that lie on them.
 */
#include "drawing/line_walk.h"

#include "drawing/direct_pixels.h"
#include "palettes/shared_palette.h"
#include "pixel/routine_table.h"
#include "surfaces/memory/surface_memory.h"

namespace qvx::lib {

namespace {

enum OutCode : unsigned { kBelow = 1, kAbove = 2, kRight = 4, kLeft = 8 };

unsigned OutCodeOf(std::int64_t x, std::int64_t y, const Bounds& clip) {
  unsigned code = 0;
  if (y > clip.bottom) code |= kBelow;
  if (y < clip.top) code |= kAbove;
  if (x > clip.right) code |= kRight;
  if (x < clip.left) code |= kLeft;
  return code;
}

// from + (to - from) * part / whole, the quotient truncated toward zero.
// Only called with the crossed edge between the two ends, so |part| <=
// |whole| and every value is a 32-bit coordinate: the magnitudes' product
// stays below 2^64.
std::int64_t Interpolate(std::int64_t from, std::int64_t to, std::int64_t part, std::int64_t whole) {
  const std::int64_t span = to - from;
  // The sign is kept apart so the division can run on unsigned magnitudes: the result is negative
  // when an odd number of the three is.
  const bool negative = ((span < 0) != (part < 0)) != (whole < 0);
  const std::uint64_t magnitude =
      std::uint64_t(std::llabs(span)) * std::uint64_t(std::llabs(part)) / std::uint64_t(std::llabs(whole));
  return from + (negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

}  // namespace

bool ClipSegment(Segment& s, const Bounds& clip) {
  unsigned code1 = OutCodeOf(s.x1, s.y1, clip);
  unsigned code2 = OutCodeOf(s.x2, s.y2, clip);
  while (code1 | code2) {
    // Both ends lie beyond the same side. Past this test the chosen side separates the ends, so
    // the divisor given to Interpolate is never 0.
    if (code1 & code2) return false;
    const bool first = code1 != 0;
    const unsigned code = first ? code1 : code2;
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (code & (kBelow | kAbove)) {
      y = code & kBelow ? clip.bottom : clip.top;
      x = Interpolate(s.x1, s.x2, y - s.y1, s.y2 - s.y1);
    } else {
      x = code & kRight ? clip.right : clip.left;
      // For (0, 0) to (10, 3) with the right edge at 5, y is 0 + 3 * 5 / 10 = 1, so the second end
      // becomes (5, 1).
      y = Interpolate(s.y1, s.y2, x - s.x1, s.x2 - s.x1);
    }
    if (first) {
      s.x1 = x;
      s.y1 = y;
      code1 = OutCodeOf(x, y, clip);
    } else {
      s.x2 = x;
      s.y2 = y;
      code2 = OutCodeOf(x, y, clip);
    }
  }
  return true;
}

void PlotLine(cSurfaceImplementation& surface, const Segment& segment, COLORREF32 colour) {
  const bool indexed = surface.depth <= 8;
  const SharedPalette* palette = surface.palette;
  // Looked up once for the whole line; without a palette the index is 0.
  const auto index = static_cast<std::uint8_t>(
      indexed && palette ? FindNearestPaletteEntry(palette->entries, 256, colour) : 0);
  if (DrawsDirectly(surface)) {
    const SurfaceLock lock(&surface);
    if (!lock) return;
    const SetPixelRoutine setPixel = surface.routines->setPixel;
    WalkLine(segment, [&](std::int64_t x, std::int64_t y) {
      // Direct writes need this test for each pixel, with right and bottom exclusive, unlike in
      // ClipSegment.
      if (x < surface.clipLeft || x >= surface.clipRight || y < surface.clipTop || y >= surface.clipBottom) return;
      const auto px = static_cast<std::int32_t>(x);
      const auto py = static_cast<std::int32_t>(y);
      if (indexed) {
        surface.SetPixelByteDirect(px, py, index);
      } else {
        setPixel(&surface, px, py, colour);
      }
    });
    return;
  }
  WalkLine(segment, [&](std::int64_t x, std::int64_t y) {
    const auto px = static_cast<std::int32_t>(x);
    const auto py = static_cast<std::int32_t>(y);
    if (indexed) {
      surface.SetPixelIndex(px, py, index);
    } else {
      surface.SetPixel(px, py, colour);
    }
  });
}

}  // namespace qvx::lib
