// Surfaces for the drawing tests, made from the library's prototypes with
// the library attached, and pictures of their pixels to compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/surfaces/factory/attached_library.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"

namespace qvx::test {

class DrawingTest : public AttachedLibrary {
 protected:
  // A width x height surface of a SurfaceType and depth, every pixel `background`.
  static void MakeSurface(cSurfaceHandle& surface, std::int32_t type, std::int32_t depth, std::int32_t width,
                          std::int32_t height, COLORREF32 background = 0) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, depth, type, kDriverBuiltIn);
    ASSERT_NE(surface.Create(width, height, prototype), nullptr);
    surface.Fill(background);
  }
};

// The colour of a pixel in handle coordinates, clip rectangle or not;
// 0xFFFFFFFF outside the surface.
inline COLORREF32 PixelAt(const cSurfaceHandle& surface, std::int32_t x, std::int32_t y) {
  cSurfaceImplementation& pixels = *surface.implementation;
  x -= surface.originX;
  y -= surface.originY;
  if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height || !pixels.Lock()) return 0xFFFFFFFF;
  const COLORREF32 colour = pixels.GetPixelColorDirect(x, y);
  pixels.Unlock();
  return colour;
}

// The surface's rows in handle coordinates from (left, top): '.' for
// `background`, then one character a colour in the order of `inks`
// ('a', 'b', ...), '?' for any other colour.
inline std::vector<std::string> Picture(const cSurfaceHandle& surface, COLORREF32 background,
                                        const std::vector<COLORREF32>& inks, std::int32_t left = 0,
                                        std::int32_t top = 0) {
  std::vector<std::string> rows;
  for (std::int32_t y = top; y < top + surface.implementation->height; ++y) {
    std::string row;
    for (std::int32_t x = left; x < left + surface.implementation->width; ++x) {
      const COLORREF32 colour = PixelAt(surface, x, y);
      char c = colour == background ? '.' : '?';
      for (std::size_t i = 0; i < inks.size() && c == '?'; ++i) {
        if (colour == inks[i]) c = static_cast<char>('a' + i);
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace qvx::test
