// GDI surfaces for tests: a DIB-section prototype of a depth and surfaces
// made from it, owned by handles.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_handle.h"
#include "support/memory_surface.h"
#include "surfaces/gdi/dib_section_surface.h"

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

}  // namespace qvx::test
