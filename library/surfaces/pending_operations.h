// Surface operations whose work is done by code that is not in the library
// yet. Each is declared here under the name its callers use and defined in
// pending_operations.cpp with the answer of an operation that cannot act: 0,
// false, null or nothing, which is also what the empty surface answers. When
// the code that does the work arrives, its declaration moves to that code's
// header and its entry leaves this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

// Fill objects painting through a handle, in its coordinates.
Bool32 FillObjectRect(CFillData* fill, cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2, Bool32 avoidBlack);
Bool32 FillObjectSurface(CFillData* fill, cSurfaceHandle* target, std::int32_t width, std::int32_t height,
                         Bool32 avoidBlack);

}  // namespace qvx::lib
