// The library's memory surface: its pixel block is allocated by the library
// and freed with it. Prototypes are completed with SetDepthAndPalette.
#pragma once

#include "qvx/surface_implementation.h"

class cBufferSurface final : public cSurfaceImplementation {
 public:
  cBufferSurface() { routines = nullptr; }
  ~cBufferSurface();

  void* DeletingDestructor(std::uint32_t flags) override;
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  // Pixels are not preserved; the alpha plane goes.
  qvx::Bool32 Resize(std::int32_t width, std::int32_t height) override;
  // pitch x height bytes from the lowest row address on.
  qvx::Bool32 ReadPixels(HANDLE file) override;
  qvx::Bool32 WritePixels(HANDLE file) override;
};
