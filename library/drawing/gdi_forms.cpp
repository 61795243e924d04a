// The shapes drawn with a pen and a brush through the surface's device
// context, solid rectangles through FillRect, and lines: one pixel wide
// pixel by pixel on any surface, other widths with GDI.
#include "drawing/drawing_geometry.h"
#include "drawing/gdi_shapes.h"
#include "drawing/line_walk.h"
#include "drawing/point_buffer.h"
#include "drawing/surface_dc.h"
#include "qvx/surface_handle.h"

namespace lib = qvx::lib;

namespace {

// The corners are mapped one by one, so the result is in device coordinates while the callers'
// boxes stay in the handle's. Right and bottom are carried over as they come, with no pixel added
// or taken off.
RECT DeviceBox(const lib::SurfaceDC& dc, const lib::Bounds& box) {
  const POINT from = dc.ToDevice(box.left, box.top);
  const POINT to = dc.ToDevice(box.right, box.bottom);
  return RECT{from.x, from.y, to.x, to.y};
}

}  // namespace

qvx::Bool32 cSurfaceHandle::DrawEllipseGdi(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                           COLORREF32 fillColour, std::int32_t thickness, COLORREF32 penColour,
                                           qvx::Bool32 filled) {
  const lib::ShapeStyle style{fillColour, thickness, penColour, filled != 0};
  return lib::DrawThroughDC(*this, [&](const lib::SurfaceDC& dc) {
    return lib::GdiEllipse(dc.Get(), DeviceBox(dc, lib::BoxOfCorners(x1, y1, x2, y2)), style);
  });
}

qvx::Bool32 cSurfaceHandle::DrawEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        std::int32_t thickness, COLORREF32 colour) {
  // An unfilled shape keeps its pen even at thickness 0, and GDI draws a pen of width 0 one pixel
  // wide. Without this check a request for no outline would still draw one.
  if (thickness == 0) return 0;
  return DrawEllipseGdi(x1, y1, x2, y2, 0, thickness, colour, 0);
}

qvx::Bool32 cSurfaceHandle::DrawPolygonGdi(const POINT* points, std::int32_t count, COLORREF32 fillColour,
                                           std::int32_t thickness, COLORREF32 penColour, qvx::Bool32 filled) {
  if (!points || count <= 0) return 0;
  const lib::ShapeStyle style{fillColour, thickness, penColour, filled != 0};
  return lib::DrawThroughDC(*this, [&](const lib::SurfaceDC& dc) {
    // The mapped points need memory of their own because the caller's array is const. If the
    // buffer could not be allocated, the && below returns false before GDI is given a null array.
    const lib::PointBuffer device(points, count, [&](POINT p) { return dc.ToDevice(p.x, p.y); });
    return device && lib::GdiPolygon(dc.Get(), device.Data(), device.Count(), style);
  });
}

qvx::Bool32 cSurfaceHandle::DrawPolygon(const POINT* points, std::int32_t count, std::int32_t thickness,
                                        COLORREF32 colour) {
  if (thickness == 0) return 0;
  return DrawPolygonGdi(points, count, 0, thickness, colour, 0);
}

qvx::Bool32 cSurfaceHandle::DrawRectangleSimple(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                                COLORREF32 fillColour, std::int32_t thickness,
                                                COLORREF32 outlineColour, qvx::Bool32 filled) {
  const lib::Bounds box = lib::BoxOfCorners(x1, y1, x2, y2);
  // Widened to 64 bits so that 2 * t cannot overflow; the lambda clamps back to 32 bits only at
  // the call.
  const std::int64_t t = thickness;
  auto fill = [this](std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, COLORREF32 colour) {
    FillRect(lib::ClampToInt32(x), lib::ClampToInt32(y), lib::ClampToInt32(width), lib::ClampToInt32(height),
             colour);
  };
  // The interior leaves out the frame on each side: a box 10 wide and 8 high at (0, 0) with
  // thickness 2 gets a 6 by 4 fill at (2, 2). At thickness 0 it is the whole box and no frame
  // follows.
  if (filled) fill(box.left + t, box.top + t, box.Width() - 2 * t, box.Height() - 2 * t, fillColour);
  if (t != 0) {
    // The bars lie inside the box and overlap at its corners, which is harmless in one colour. In
    // the example above the bottom bar starts at y = 6 and the right one at x = 8.
    fill(box.left, box.top, box.Width(), t, outlineColour);
    fill(box.left, box.top, t, box.Height(), outlineColour);
    fill(box.left, box.bottom - t, box.Width(), t, outlineColour);
    fill(box.right - t, box.top, t, box.Height(), outlineColour);
  }
  return 1;
}

qvx::Bool32 cSurfaceHandle::DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                          std::int32_t thickness, COLORREF32 colour) {
  // Without this check the call below would draw nothing and still return 1.
  if (thickness == 0) return 0;
  return DrawRectangleSimple(x1, y1, x2, y2, 0, thickness, colour, 0);
}

qvx::Bool32 cSurfaceHandle::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                     std::int32_t thickness, COLORREF32 colour) {
  // Display drivers draw lines of every width themselves.
  if (implementation->CanDrawLines()) {
    return implementation->DrawLine(x1 - originX, y1 - originY, x2 - originX, y2 - originY, thickness, colour);
  }
  if (thickness != 1) {
    return lib::DrawThroughDC(*this, [&](const lib::SurfaceDC& dc) {
      return lib::GdiLine(dc.Get(), dc.ToDevice(x1, y1), dc.ToDevice(x2, y2), thickness, colour);
    });
  }
  lib::Segment segment{x1, y1, x2, y2};
  // Cutting the ends first keeps the pixel walk short however far away they lie. A line wholly
  // outside counts as drawn.
  if (!lib::ClipSegment(segment, lib::ClipBoundsOf(*this))) return 1;
  // PlotLine works in the surface's coordinates, so the origin comes off after clipping, in 64
  // bits to avoid overflow.
  const std::int64_t ox = originX;
  const std::int64_t oy = originY;
  lib::PlotLine(*implementation, lib::Segment{segment.x1 - ox, segment.y1 - oy, segment.x2 - ox, segment.y2 - oy},
                colour);
  return 1;
}
