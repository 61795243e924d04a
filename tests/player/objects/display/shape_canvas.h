// Drawing surfaces of a depth for the shape tests, and the colours as that
// depth keeps them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::test {

class ShapeCanvas {
 public:
  ShapeCanvas(std::int32_t depth, std::int32_t width, std::int32_t height, COLORREF background) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, depth, kTypeDibSectionWithDC, kDriverBuiltIn);
    if (prototype) surface.Create(width, height, prototype);
    surface.Fill(background);
  }

  bool valid() const { return surface.IsValid(); }
  COLORREF At(std::int32_t x, std::int32_t y) const {
    COLORREF32 colour = CLR_INVALID;
    if (!surface.GetPixel(x, y, &colour)) return CLR_INVALID;
    return colour & 0xFFFFFF;
  }
  // A colour as text, for messages.
  static std::string Text(COLORREF colour) {
    std::ostringstream text;
    text << std::hex << std::setw(6) << std::setfill('0') << (colour & 0xFFFFFF);
    return text.str();
  }
  // Within what the depth's rounding can change: 8 a channel.
  static bool Near(COLORREF a, COLORREF b) {
    auto close = [](int x, int y) { return x - y <= 8 && y - x <= 8; };
    return a != CLR_INVALID && close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
  }

  cSurfaceHandle surface;

};

}  // namespace qvx::test
