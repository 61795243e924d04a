// An 8-bit surface whose pixels are an alpha plane: either a stand-alone
// surface made by CreateSimilar, or a short-lived view over another
// surface's plane, through which the 8-bit routines process that plane. A
// view must not outlive the plane it views.
#pragma once

#include "qvx/surface_implementation.h"

class cAlphaBufferSurface final : public cSurfaceImplementation {
 public:
  cAlphaBufferSurface();
  ~cAlphaBufferSurface();

  // Views `plane` (not owned) as w x h bytes, rows `rowStep` apart (negative
  // for a bottom-up plane), with the shared grey palette.
  void ConstructView(std::uint8_t* plane, std::int32_t width, std::int32_t height, std::int32_t rowStep);

  void* DeletingDestructor(std::uint32_t flags) override;
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;

  qvx::Bool32 ownsBuffer = 0;
};

namespace qvx::lib {

// The palette whose entry i is (i, i, i), with its colour cache; made on
// first use and kept for the life of the library. Null only when the first
// use found no memory.
SharedPalette* GreyPalette();

// A heap view over a surface's alpha plane (released by its owner); null
// when memory is short.
cSurfaceImplementation* CreateAlphaPlaneView(std::uint8_t* plane, std::int32_t width, std::int32_t height,
                                             std::int32_t rowStep);

}  // namespace qvx::lib
