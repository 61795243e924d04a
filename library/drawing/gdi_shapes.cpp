/*
 * Draws ellipses, rectangles, polygons and lines by putting a temporary pen and brush into the
 * device context around a single GDI call. Each function builds its tools first, draws only if
 * they are ready, and returns false when a tool or the GDI call failed. The tools' destructor then
 * restores the context on every path out, so the context must outlive the call.
 */
#include "drawing/gdi_shapes.h"

namespace qvx::lib {

namespace {

// The pen and brush of one drawing, selected while the object lives.
class DrawingTools {
 public:
  DrawingTools(HDC dc, const ShapeStyle& style, bool withPen) : dc_(dc) {
    pen_ = withPen ? ::CreatePen(PS_SOLID, style.thickness, style.penColour) : nullptr;
    brush_ = style.filled ? ::CreateSolidBrush(style.fillColour) : nullptr;
    // A null pen or brush, unwanted or failed, is replaced by the stock null object, so the
    // context's own tools never draw by accident; Ready tells the two cases apart.
    previousPen_ = ::SelectObject(dc, pen_ ? static_cast<HGDIOBJ>(pen_) : ::GetStockObject(NULL_PEN));
    previousBrush_ = ::SelectObject(dc, brush_ ? static_cast<HGDIOBJ>(brush_) : ::GetStockObject(NULL_BRUSH));
  }
  DrawingTools(const DrawingTools&) = delete;
  DrawingTools& operator=(const DrawingTools&) = delete;
  // The previous objects go back first, because GDI does not delete a pen or brush that is still
  // selected.
  ~DrawingTools() {
    ::SelectObject(dc_, previousPen_);
    ::SelectObject(dc_, previousBrush_);
    if (pen_) ::DeleteObject(pen_);
    if (brush_) ::DeleteObject(brush_);
  }

  // Whether what was asked for could be made.
  bool Ready(const ShapeStyle& style, bool withPen) const {
    return (pen_ || !withPen) && (brush_ || !style.filled);
  }

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ previousPen_;
  HGDIOBJ previousBrush_;
};

bool HasPen(const ShapeStyle& style) { return !(style.filled && style.thickness == 0); }

// Thickness 3 insets every side by 1; thickness 2 insets the left and top by 1 and the others by
// 0. At thickness 0, -1 / 2 truncates to 0, so the box stays whole.
RECT InsetForPen(RECT box, std::int32_t thickness) {
  box.left += thickness / 2;
  box.top += thickness / 2;
  box.right -= (thickness - 1) / 2;
  box.bottom -= (thickness - 1) / 2;
  return box;
}

}  // namespace

bool GdiEllipse(HDC dc, RECT box, const ShapeStyle& style) {
  const bool withPen = HasPen(style);
  const DrawingTools tools(dc, style, withPen);
  const RECT r = InsetForPen(box, style.thickness);
  return tools.Ready(style, withPen) && ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

bool GdiRectangle(HDC dc, RECT box, const ShapeStyle& style) {
  if (style.filled && style.thickness == 0) return false;
  const DrawingTools tools(dc, style, true);
  const RECT r = InsetForPen(box, style.thickness);
  return tools.Ready(style, true) && ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

bool GdiPolygon(HDC dc, const POINT* points, std::int32_t count, const ShapeStyle& style) {
  const bool withPen = HasPen(style);
  const DrawingTools tools(dc, style, withPen);
  return tools.Ready(style, withPen) && ::Polygon(dc, points, count);
}

bool GdiLine(HDC dc, POINT from, POINT to, std::int32_t thickness, COLORREF32 colour) {
  const ShapeStyle style{0, thickness, colour, false};
  const DrawingTools tools(dc, style, true);
  return tools.Ready(style, true) && ::MoveToEx(dc, from.x, from.y, nullptr) && ::LineTo(dc, to.x, to.y);
}

}  // namespace qvx::lib
