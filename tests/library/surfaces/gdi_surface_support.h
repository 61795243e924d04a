// GDI surfaces for tests: a DIB-section prototype of a depth and surfaces
// made from it, owned by handles, and raw pixel reads of their memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "qvx/surface_handle.h"
#include "surfaces/dib_section_surface.h"

namespace qvx::test {

// A prototype of `Surface` (cDIBSectionSurface or cDIBDCSurface) at `depth`.
template <typename Surface>
cSurfaceImplementation* NewDibPrototype(std::int32_t depth) {
  auto* prototype = new Surface;
  prototype->SetDepthAndPalette(depth);
  return prototype;
}

// A handle holding a width x height surface of `Surface` at `depth`.
template <typename Surface = cDIBSectionSurface>
void MakeDibSurface(cSurfaceHandle& handle, std::int32_t width, std::int32_t height, std::int32_t depth) {
  cSurfaceHandle prototype;
  prototype.SetSurfaceImplementation(NewDibPrototype<Surface>(depth));
  handle.Create(width, height, &prototype);
}

// The raw value of pixel (x, y), read from the surface's memory.
inline std::uint32_t RawPixel(const cSurfaceImplementation* surface, std::int32_t x, std::int32_t y) {
  std::uint32_t value = 0;
  std::memcpy(&value, surface->PixelAddress(x, y), static_cast<std::size_t>(surface->bytesPerPixel));
  return value;
}

inline void SetRawPixel(cSurfaceImplementation* surface, std::int32_t x, std::int32_t y, std::uint32_t value) {
  std::memcpy(surface->PixelAddress(x, y), &value, static_cast<std::size_t>(surface->bytesPerPixel));
}

}  // namespace qvx::test
