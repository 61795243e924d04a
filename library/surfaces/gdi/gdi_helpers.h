// Small GDI helpers of the surfaces and shapes.
#pragma once

#include <windows.h>

#include "qvx/abi.h"
#include "qvx/surface_descriptor.h"

namespace qvx::lib {

// Fills `rect` with a temporary solid brush of `colour`.
Bool32 FillRectSolidBrush(HDC dc, const RECT& rect, COLORREF32 colour);
// Sets the background mode (OPAQUE or TRANSPARENT); returns the previous one.
int SetBackgroundMode(HDC dc, int mode);

}  // namespace qvx::lib
