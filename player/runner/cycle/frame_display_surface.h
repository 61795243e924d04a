// The surface a frame is shown through, made for the frame window at frame
// entry and again when an event shrinks the frame below its display size.
#pragma once

#include <windows.h>

#include "qvx/application_record.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

// A surface of the size from the application's prototype, set up as the
// display wants it (the release callback, the float option, the present
// mode of the vertical-blank wait, the display mode full screen switched
// to); null when it cannot be made. Not yet attached to any window.
cSurfaceHandle* NewFrameDisplaySurface(ApplicationRecord& application, SIZE size);

}  // namespace qvx::player
