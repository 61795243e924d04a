// A display driver's surface as the drawing code meets one: a Direct3D 9
// render surface that draws lines and four-corner gradients itself and
// keeps its pixels in a colour map of its own: a colour set reads back with
// its blue channel's lowest bit flipped, as a device that rounds colours
// would answer. It records what it was asked to draw.
#pragma once

#include <cstdint>
#include <vector>

#include "qvx/surface_implementation.h"

namespace qvx::test {

class DriverSurface final : public cSurfaceImplementation {
 public:
  DriverSurface(std::int32_t surfaceWidth, std::int32_t surfaceHeight)
      : colours(static_cast<std::size_t>(surfaceWidth) * surfaceHeight, 0) {
    width = surfaceWidth;
    height = surfaceHeight;
    clipRight = surfaceWidth;
    clipBottom = surfaceHeight;
    depth = 32;
    bytesPerPixel = 4;
    routines = nullptr;
  }

  void* DeletingDestructor(std::uint32_t flags) override {
    this->~DriverSurface();
    if (flags & 1) ::operator delete(static_cast<void*>(this));
    return this;
  }
  cSurfaceImplementation* CreateSimilar(std::int32_t, std::int32_t) override { return nullptr; }
  std::int32_t GetKind() override { return kKindDirect3D9Render; }
  qvx::Bool32 CanDrawLines() override { return 1; }
  qvx::Bool32 DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t thickness,
                       COLORREF32 colour) override {
    line = {x1, y1, x2, y2, thickness, static_cast<std::int32_t>(colour)};
    return 7;
  }
  qvx::Bool32 FillWithFillData(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               const COLORREF32* corners, std::int32_t flag) override {
    gradient = {x, y, w, h, flag};
    gradientCorners.assign(corners, corners + 4);
    return 1;
  }
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) override {
    if (Inside(x, y)) colours[Index(x, y)] = colour ^ 0x010000;
    ++pixelsSet;
  }
  qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) override {
    if (!Inside(x, y)) return 0;
    *colour = colours[Index(x, y)];
    return 1;
  }

  std::vector<std::int32_t> line;      // x1, y1, x2, y2, thickness, colour
  std::vector<std::int32_t> gradient;  // x, y, width, height, flag
  std::vector<COLORREF32> gradientCorners;
  std::vector<COLORREF32> colours;
  std::int64_t pixelsSet = 0;

 private:
  bool Inside(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::size_t Index(std::int32_t x, std::int32_t y) const { return static_cast<std::size_t>(y) * width + x; }
};

}  // namespace qvx::test
