// Extension objects that hand the runtime a surface are drawn by copying
// that surface into the window.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// The display routine of extensions that export GetRunObjectSurface: the
// whole surface onto window surface 0 at the display rectangle's top-left
// corner, with the sprite part's ink when there is one; an extension that
// answers no surface draws itself (DisplayRunObject). 0.
std::int32_t QVX_STDCALL DisplaySurfaceObject(ObjectHeader* object);

}  // namespace qvx::player
