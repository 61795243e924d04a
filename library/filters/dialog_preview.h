// Drawing the image file dialog's preview area.
#pragma once

#include <windows.h>

class cSurfaceHandle;

namespace qvx::lib {

// Without a preview: the button face with a sunken edge. With one: the
// image fitted and centred on the button face, a highlight line along the
// top and left and a shadow line along the bottom and right.
void DrawPreviewArea(HDC dc, const RECT& area, cSurfaceHandle* preview);

}  // namespace qvx::lib
