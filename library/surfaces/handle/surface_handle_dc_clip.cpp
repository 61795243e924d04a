// Narrowing a device context's clipping to a handle's clip rectangle around
// drawing done through GDI, and giving the previous clipping back.
#include "qvx/surface_handle.h"

HRGN cSurfaceHandle::ApplyClipToDC(HDC dc) const {
  HRGN saved = ::CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn answers 1 only when the context has a clip region of its own.
  if (saved && ::GetClipRgn(dc, saved) != 1) {
    ::DeleteObject(saved);
    saved = nullptr;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetClipRect(&x, &y, &width, &height);
  ::IntersectClipRect(dc, x, y, x + width, y + height);
  return saved;
}

void cSurfaceHandle::RestoreDCClip(HDC dc, HRGN saved) const {
  ::SelectClipRgn(dc, saved);
  if (saved) ::DeleteObject(saved);
}
