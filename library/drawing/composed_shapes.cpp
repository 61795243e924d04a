// Ellipses, rectangles, polygons and lines painted by fill objects and
// composed onto the surface (see shape_composer.h). Ellipses and rectangles
// compose only their visible part, with each fill's origin moved so that it
// paints that part of a pattern spread over the whole shape; polygons and
// lines compose their whole bounding box grown by the thickness.
#include <algorithm>

#include "drawing/drawing_geometry.h"
#include "drawing/gdi_shapes.h"
#include "drawing/line_walk.h"
#include "drawing/point_buffer.h"
#include "drawing/shape_composer.h"
#include "qvx/surface_handle.h"

namespace lib = qvx::lib;

namespace {

constexpr COLORREF32 kMaskBlack = 0;

enum class BoxShape { kEllipse, kRectangle };

// `filled` counts only when the thickness is not 0: without an outline the interior is drawn
// whatever the flag says.
struct ShapeParts {
  CFillData* interiorFill;
  std::int32_t thickness;
  CFillData* outlineFill;
  bool filled;
};

// The interior drawn in white inside a black pen (which keeps the
// outline's pixels out of it), and the outline alone in a white pen.
lib::ShapeStyle InteriorStyle(std::int32_t penThickness) {
  return lib::ShapeStyle{lib::kMaskWhite, penThickness, kMaskBlack, true};
}
lib::ShapeStyle OutlineStyle(std::int32_t thickness) { return lib::ShapeStyle{0, thickness, lib::kMaskWhite, false}; }

// Cuts the box to the clip rectangle and gives the composer just that visible part, so a huge
// shape costs no more than what shows of it. Both parts share one placement and one mask box and
// differ only in fill and style. The result is 0 when nothing is visible as well as when a part
// fails.
qvx::Bool32 DrawBoxedShape(cSurfaceHandle& target, BoxShape shape, const lib::Bounds& box, const ShapeParts& parts,
                           const lib::Composition& composition) {
  const lib::Bounds visible = lib::Intersection(box, lib::ClipBoundsOf(target));
  if (visible.Empty()) return 0;
  lib::ShapeComposer composer(target, visible, composition);
  // A box from 10 to 110 on a surface clipped at 30 has 20 columns cut off: the fill keeps the
  // full width of 100 and starts 20 columns into its pattern, while the mask box runs from -20 to
  // 80. The two shifts must stay equal and opposite, or the pattern would slide against the shape.
  const lib::FillPlacement placement{lib::ClampToInt32(box.Width()), lib::ClampToInt32(box.Height()), true,
                                     lib::ClampToInt32(visible.left - box.left),
                                     lib::ClampToInt32(visible.top - box.top)};
  // The whole box, placed so that the visible part falls on the mask.
  const RECT maskBox{lib::GdiCoordinate(box.left - visible.left), lib::GdiCoordinate(box.top - visible.top),
                     lib::GdiCoordinate(box.right - visible.left), lib::GdiCoordinate(box.bottom - visible.top)};
  auto part = [&](CFillData* fill, const lib::ShapeStyle& style) {
    return composer.DrawPart(fill, placement, [&](HDC dc, cSurfaceHandle&) {
      return shape == BoxShape::kEllipse ? lib::GdiEllipse(dc, maskBox, style) : lib::GdiRectangle(dc, maskBox, style);
    });
  };
  const std::int32_t t = parts.thickness;
  if (t == 0) {
    // The interior of a rectangle covers its visible part completely, so no mask has to be drawn;
    // an ellipse still needs one for its curve.
    if (shape == BoxShape::kRectangle) return composer.DrawFillOnly(parts.interiorFill, placement);
    return part(parts.interiorFill, InteriorStyle(0));
  }
  bool drawn = true;
  if (shape == BoxShape::kEllipse) {
    // The black pen is one pixel thinner than the outline, so at thickness 3 it is 2 wide and the
    // interior reaches slightly under the outline. The outline must therefore be painted second,
    // to cover that overlap.
    if (parts.filled) drawn = part(parts.interiorFill, InteriorStyle(t - 1));
    // The call stands before `&& drawn` so that the outline is still drawn when the interior
    // failed; the other way round it would be skipped.
    drawn = part(parts.outlineFill, OutlineStyle(t)) && drawn;
  } else {
    drawn = part(parts.outlineFill, OutlineStyle(t));
    // Here the black pen is as wide as the outline's, so the interior stays off the outline
    // painted just before it.
    if (parts.filled) drawn = part(parts.interiorFill, InteriorStyle(t)) && drawn;
  }
  return drawn;
}

// The bounding box of points, grown by `margin` on every side.
lib::Bounds GrownBox(const POINT* points, std::int32_t count, std::int64_t margin) {
  lib::Bounds box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (std::int32_t i = 1; i < count; ++i) {
    box.left = std::min<std::int64_t>(box.left, points[i].x);
    box.top = std::min<std::int64_t>(box.top, points[i].y);
    box.right = std::max<std::int64_t>(box.right, points[i].x);
    box.bottom = std::max<std::int64_t>(box.bottom, points[i].y);
  }
  return lib::Bounds{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

// The area's own size, the fill seen from its own origin.
lib::FillPlacement AreaPlacement(const lib::Bounds& area) {
  return lib::FillPlacement{lib::ClampToInt32(area.Width()), lib::ClampToInt32(area.Height())};
}

}  // namespace

// The corners may come in any order; the unnamed word is accepted and not used.
qvx::Bool32 cSurfaceHandle::DrawEllipseEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                          CFillData* interiorFill, std::int32_t thickness, CFillData* outlineFill,
                                          std::uint32_t flags, qvx::Word, std::int32_t ink, qvx::Word parameter,
                                          qvx::Bool32 filled) {
  return DrawBoxedShape(*this, BoxShape::kEllipse, lib::BoxOfCorners(x1, y1, x2, y2),
                        ShapeParts{interiorFill, thickness, outlineFill, filled != 0},
                        lib::Composition{flags, ink, parameter});
}

// Draws the outline alone. Thickness 0 has to be refused here, because DrawBoxedShape takes it as
// a request for the interior, whose fill is null in this call.
qvx::Bool32 cSurfaceHandle::FillEllipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                        std::int32_t thickness, CFillData* outlineFill, std::uint32_t flags,
                                        qvx::Word ignored, std::int32_t ink, qvx::Word parameter) {
  if (thickness == 0) return 0;
  return DrawEllipseEx(x1, y1, x2, y2, nullptr, thickness, outlineFill, flags, ignored, ink, parameter, 0);
}

// Draws the interior alone: thickness 0 returns from DrawBoxedShape before the outline's null fill
// is touched.
qvx::Bool32 cSurfaceHandle::FillEllipseWithFill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                                CFillData* interiorFill, std::uint32_t flags, qvx::Word ignored,
                                                std::int32_t ink, qvx::Word parameter) {
  if (!interiorFill) return 0;
  return DrawEllipseEx(x1, y1, x2, y2, interiorFill, 0, nullptr, flags, ignored, ink, parameter, 1);
}

qvx::Bool32 cSurfaceHandle::DrawRectangleEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                            CFillData* interiorFill, std::int32_t thickness, CFillData* outlineFill,
                                            std::uint32_t flags, qvx::Word, std::int32_t ink, qvx::Word parameter,
                                            qvx::Bool32 filled) {
  return DrawBoxedShape(*this, BoxShape::kRectangle, lib::BoxOfCorners(x1, y1, x2, y2),
                        ShapeParts{interiorFill, thickness, outlineFill, filled != 0},
                        lib::Composition{flags, ink, parameter});
}

// As with the ellipse, thickness 0 must not get through: it would send the null interior fill to
// DrawFillOnly.
qvx::Bool32 cSurfaceHandle::FillRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                          std::int32_t thickness, CFillData* outlineFill, std::uint32_t flags,
                                          qvx::Word ignored, std::int32_t ink, qvx::Word parameter) {
  if (thickness == 0) return 0;
  return DrawRectangleEx(x1, y1, x2, y2, nullptr, thickness, outlineFill, flags, ignored, ink, parameter, 0);
}

// Thickness 0 leads to DrawFillOnly, so this path paints without drawing a mask.
qvx::Bool32 cSurfaceHandle::FillRectangleWithFill(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                  std::int32_t y2, CFillData* interiorFill, std::uint32_t flags,
                                                  qvx::Word ignored, std::int32_t ink, qvx::Word parameter) {
  if (!interiorFill) return 0;
  return DrawRectangleEx(x1, y1, x2, y2, interiorFill, 0, nullptr, flags, ignored, ink, parameter, 1);
}

// The checks on the points and their count keep GrownBox's need for a first point. Unlike the
// boxed shapes, the area is not cut to the clip rectangle before it reaches the composer.
qvx::Bool32 cSurfaceHandle::DrawPolygonEx(const DrawPolygonExArguments* a) {
  if (!a || !a->points || a->count <= 0) return 0;
  const std::int32_t t = a->thickness;
  const lib::Bounds area = GrownBox(a->points, a->count, t);
  lib::ShapeComposer composer(*this, area, lib::Composition{a->flags, a->ink, a->parameter});
  // The points are copied relative to the area, leaving the caller's array as it was. With
  // thickness 3 and the leftmost point at 10, the area starts at 7 and that point lands on mask
  // column 3, which leaves room for the pen.
  const lib::PointBuffer moved(a->points, a->count, [&](POINT p) {
    return POINT{lib::GdiCoordinate(p.x - area.left), lib::GdiCoordinate(p.y - area.top)};
  });
  if (!moved) return 0;
  auto part = [&](CFillData* fill, const lib::ShapeStyle& style) {
    return composer.DrawPart(fill, AreaPlacement(area), [&](HDC dc, cSurfaceHandle&) {
      return lib::GdiPolygon(dc, moved.Data(), moved.Count(), style);
    });
  };
  // As for the boxed shapes, thickness 0 means interior only, and `filled` is not consulted.
  if (t == 0) return part(a->interiorFill, InteriorStyle(0));
  bool drawn = part(a->outlineFill, OutlineStyle(t));
  // The interior is attempted even if the outline failed, and its pen of the same thickness keeps
  // it off the outline.
  if (a->filled) drawn = part(a->interiorFill, InteriorStyle(t)) && drawn;
  return drawn;
}

qvx::Bool32 cSurfaceHandle::FillPolygon(const POINT* points, std::int32_t count, std::int32_t thickness,
                                        CFillData* outlineFill, std::uint32_t flags, qvx::Word ignored,
                                        std::int32_t ink, qvx::Word parameter) {
  if (thickness == 0) return 0;
  // The initialiser goes by position, so these values must follow the order of the structure's
  // fields.
  const DrawPolygonExArguments arguments{points, count, nullptr, thickness, outlineFill, flags, ignored, ink,
                                         parameter, 0};
  return DrawPolygonEx(&arguments);
}

qvx::Bool32 cSurfaceHandle::FillPolygonWithFill(const POINT* points, std::int32_t count, CFillData* interiorFill,
                                                std::uint32_t flags, qvx::Word ignored, std::int32_t ink,
                                                qvx::Word parameter) {
  if (!interiorFill) return 0;
  const DrawPolygonExArguments arguments{points, count, interiorFill, 0, nullptr, flags, ignored, ink, parameter, 1};
  return DrawPolygonEx(&arguments);
}

qvx::Bool32 cSurfaceHandle::DrawLineEx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                       std::int32_t thickness, CFillData* fill, std::uint32_t flags, qvx::Word,
                                       std::int32_t ink, qvx::Word parameter) {
  if (!fill) return 0;
  const POINT ends[2] = {{x1, y1}, {x2, y2}};
  const lib::Bounds area = GrownBox(ends, 2, thickness);
  lib::ShapeComposer composer(*this, area, lib::Composition{flags, ink, parameter});
  // The ends relative to the area, still in 64 bits: x from 5 to 20 with thickness 2 puts the
  // area's left at 3 and the segment from 2 to 17.
  const lib::Segment segment{x1 - area.left, y1 - area.top, x2 - area.left, y2 - area.top};
  return composer.DrawPart(fill, AreaPlacement(area), [&](HDC dc, cSurfaceHandle& mask) {
    // A line one pixel thick is plotted by the library's own walk, straight on the mask's surface
    // and without the device context; other thicknesses go to GDI, whose coordinates must first be
    // narrowed.
    if (thickness == 1) {
      lib::PlotLine(*mask.implementation, segment, lib::kMaskWhite);
      return true;
    }
    const POINT from{lib::GdiCoordinate(segment.x1), lib::GdiCoordinate(segment.y1)};
    const POINT to{lib::GdiCoordinate(segment.x2), lib::GdiCoordinate(segment.y2)};
    return lib::GdiLine(dc, from, to, thickness, lib::kMaskWhite);
  });
}
