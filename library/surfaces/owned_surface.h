// Ownership of a surface made inside an operation (a temporary or a working
// copy): released when the owner goes out of scope.
#pragma once

#include <memory>

#include "qvx/surface_implementation.h"

namespace qvx::lib {

struct ReleaseSurface {
  void operator()(cSurfaceImplementation* surface) const {
    if (surface) surface->Release();
  }
};
using OwnedSurface = std::unique_ptr<cSurfaceImplementation, ReleaseSurface>;

}  // namespace qvx::lib
