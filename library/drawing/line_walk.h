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
  if (dx2 > dy2) {
    std::int64_t error = dy2 - (dx2 >> 1);
    while (x != s.x2) {
      if (error >= 0) {
        error -= dx2;
        y += sy;
      }
      error += dy2;
      x += sx;
      plot(x, y);
    }
  } else {
    std::int64_t error = dx2 - (dy2 >> 1);
    while (y != s.y2) {
      if (error >= 0) {
        error -= dy2;
        x += sx;
      }
      error += dx2;
      y += sy;
      plot(x, y);
    }
  }
}

// A one-pixel line in the surface's coordinates and `colour` (the nearest
// palette index at 8 bits); pixels outside the clip rectangle are dropped.
void PlotLine(cSurfaceImplementation& surface, const Segment& segment, COLORREF32 colour);

}  // namespace qvx::lib
