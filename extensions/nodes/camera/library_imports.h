// What the camera takes from the runtime library QVXS2, which exports by
// ordinal only.
#pragma once

#include <windows.h>

#include "qvx/abi.h"

class PlayWindow;

namespace qvx::nodes::camera {

// QVXS2's GetWindowClientRect, ordinal 47: {0, 0, display width, display
// height} of the play window, the size of the surface drawn into it, which
// keeps the application's own size while the window's client area is
// stretched; writes nothing for a null window.
inline constexpr WORD kGetWindowClientRectOrdinal = 47;
using GetWindowClientRectRoutine = void(QVX_CDECL*)(PlayWindow* window, RECT* rectangle);

// Calls the library's GetWindowClientRect. The library the runtime has
// loaded is asked for the ordinal when the camera first needs it, so that
// the plug-in still loads beside a library that does not export it yet;
// without it the rectangle is left as it is.
void GetWindowClientRect(PlayWindow* window, RECT* rectangle);

}  // namespace qvx::nodes::camera
