// Whether a surface's pixels may be read and written through its routine
// row instead of one virtual call a pixel: the library's own surfaces with
// plain pixel memory do exactly what their pixel operations would do.
// Device-context surfaces, display-driver surfaces and surfaces in the
// transparent-run form go through their operations.
#pragma once

#include "qvx/surface_implementation.h"

namespace qvx::lib {

bool DrawsDirectly(cSurfaceImplementation& surface);

}  // namespace qvx::lib
