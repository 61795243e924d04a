// One-pixel lines: clipping of the end points and Bresenham's walk between
// them. Ties between the axes take the y-major loop, so (0, 0) to (2, 2)
// steps in y.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "drawing/drawing_geometry.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

struct Segment {
  std::int64_t x1, y1, x2, y2;
};

// Cohen-Sutherland against `clip`, whose right and bottom edges count as
// inside here (the pixel operations drop what lies on them). Intersections
// are truncated toward zero. False when the segment lies wholly outside.
bool ClipSegment(Segment& segment, const Bounds& clip);

// Calls plot(x, y) for every pixel from the first end point to the second.
template <typename Plot>
void WalkLine(const Segment& s, Plot&& plot) {
  std::int64_t x = s.x1;
  std::int64_t y = s.y1;
  const std::int64_t dx2 = 2 * std::llabs(s.x2 - s.x1);
  const std::int64_t dy2 = 2 * std::llabs(s.y2 - s.y1);
  const std::int64_t sx = s.x2 >= s.x1 ? 1 : -1;
  const std::int64_t sy = s.y2 >= s.y1 ? 1 : -1;
  plot(x, y);
  // The longer axis steps every pixel, the other when the error says so;
  // equal lengths step along y.
  const bool xMajor = dx2 > dy2;
  std::int64_t& major = xMajor ? x : y;
  std::int64_t& minor = xMajor ? y : x;
  const std::int64_t majorEnd = xMajor ? s.x2 : s.y2;
  const std::int64_t majorStep = xMajor ? sx : sy;
  const std::int64_t minorStep = xMajor ? sy : sx;
  const std::int64_t major2 = xMajor ? dx2 : dy2;
  const std::int64_t minor2 = xMajor ? dy2 : dx2;
  std::int64_t error = minor2 - (major2 >> 1);
  while (major != majorEnd) {
    if (error >= 0) {
      error -= major2;
      minor += minorStep;
    }
    error += minor2;
    major += majorStep;
    plot(x, y);
  }
}

// A one-pixel line in the surface's coordinates and `colour` (the nearest
// palette index at 8 bits); pixels outside the clip rectangle are dropped.
void PlotLine(cSurfaceImplementation& surface, const Segment& segment, COLORREF32 colour);

}  // namespace qvx::lib
