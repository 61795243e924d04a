// The GDI primitives that shapes are drawn with: a solid pen of the
// thickness and a solid brush, made for one drawing, deleted afterwards,
// and the device context's previous pen and brush selected back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_descriptor.h"

namespace qvx::lib {

struct ShapeStyle {
  COLORREF32 fillColour;
  std::int32_t thickness;
  COLORREF32 penColour;
  bool filled;  // the brush; else the null brush
};

// The box is inset by thickness / 2 at the top and left and by
// (thickness - 1) / 2 at the right and bottom, so the pen stays inside.
// Filled with a thickness of 0: no pen and the full box.
bool GdiEllipse(HDC dc, RECT box, const ShapeStyle& style);
// Inset like the ellipse; filled draws only with a pen (thickness not 0).
bool GdiRectangle(HDC dc, RECT box, const ShapeStyle& style);
// Filled with a thickness of 0: no pen.
bool GdiPolygon(HDC dc, const POINT* points, std::int32_t count, const ShapeStyle& style);
bool GdiLine(HDC dc, POINT from, POINT to, std::int32_t thickness, COLORREF32 colour);

}  // namespace qvx::lib
