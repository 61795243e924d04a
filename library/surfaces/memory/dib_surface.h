// A surface over a caller's DIB (a BITMAPINFO with its colour table or bit
// masks, and the bits). It owns neither and must not outlive them. A DIB it
// cannot read leaves it empty: width and depth 0.
#pragma once

#include "qvx/surface_implementation.h"

class cDIBSurface final : public cSurfaceImplementation {
 public:
  // `bits` null: the bits follow the colour table (or the masks). With
  // `takePalette`, an 8-bit DIB's colour table becomes the surface's palette.
  cDIBSurface(const BITMAPINFO* info, void* bits, bool takePalette);
  ~cDIBSurface();

  void* DeletingDestructor(std::uint32_t flags) override;
  // A view cannot make a similar surface, nor change its format.
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  qvx::Bool32 SetDepthAndPalette(std::int32_t depth) override;
};
