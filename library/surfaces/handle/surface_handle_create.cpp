// Making a handle's surface: from a prototype, as a copy of another handle,
// or over a window's device context. The new surface is made before the old
// one is released, so a handle can be made from itself.
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "surfaces/gdi/dc_surface.h"
#include "surfaces/handle/surface_handle_ownership.h"
#include "surfaces/factory/surface_prototypes.h"

namespace {

// Stores a new surface, or empties the handle and reports the failure.
cSurfaceImplementation* Adopt(cSurfaceHandle& handle, cSurfaceImplementation* made) {
  qvx::lib::ReplaceImplementation(handle, made);
  if (!made) handle.lastError = qvx::LibErrorNoMemory;
  return made;
}

}  // namespace

cSurfaceImplementation* cSurfaceHandle::Create(std::int32_t newWidth, std::int32_t newHeight,
                                               const cSurfaceHandle* prototype) {
  if (newWidth <= 0) newWidth = 1;
  if (newHeight <= 0) newHeight = 1;
  cSurfaceImplementation* maker = prototype ? prototype->implementation : qvx::lib::SharedErrorSurface();
  if (newWidth <= 8 && newHeight <= 8) maker = qvx::lib::PrototypeForTinySurface(maker);
  cSurfaceImplementation* made = maker->CreateSimilar(newWidth, newHeight);
  lastError = 0;
  return Adopt(*this, made);
}

cSurfaceImplementation* cSurfaceHandle::Clone(const cSurfaceHandle& source, std::int32_t newWidth,
                                              std::int32_t newHeight) {
  cSurfaceImplementation* original = source.implementation;
  if (qvx::lib::IsSharedEmptySurface(original)) {
    qvx::lib::EmptyHandle(*this);
    return nullptr;
  }
  const bool stretched = newWidth != -1 && newHeight != -1;
  cSurfaceImplementation* made = stretched ? original->CreateSimilar(newWidth, newHeight)
                                           : original->CreateSimilar(original->width, original->height);
  if (made) {
    if (stretched) {
      original->Stretch(made, 0, 0, newWidth, newHeight, 0, 0, original->width, original->height, 0, 0, 0,
                        qvx::kStretchAlpha);
    } else {
      original->Blit(made, 0, 0, 0, 0, original->width, original->height, 0, 0, 0, qvx::kBlitCopyAlpha);
    }
  }
  return Adopt(*this, made);
}

cSurfaceImplementation* cSurfaceHandle::CreateFromWindow(HDC dc) {
  qvx::lib::EmptyHandle(*this);
  lastError = 0;
  // Without a device context the surface draws on the screen's and owns it.
  const bool owned = dc == nullptr;
  if (owned) dc = ::GetDC(nullptr);
  cSurfaceImplementation* made = dc ? qvx::lib::CreateDeviceContextSurface(dc, nullptr, owned) : nullptr;
  if (!made && owned && dc) ::ReleaseDC(nullptr, dc);
  return Adopt(*this, made);
}

cSurfaceImplementation* cSurfaceHandle::CreateFromWindowEx(HWND window, qvx::Bool32 wholeWindow) {
  qvx::lib::EmptyHandle(*this);
  lastError = 0;
  HDC dc = wholeWindow ? ::GetWindowDC(window) : ::GetDC(window);
  cSurfaceImplementation* made = dc ? qvx::lib::CreateDeviceContextSurface(dc, window, true) : nullptr;
  if (!made && dc) ::ReleaseDC(window, dc);
  return Adopt(*this, made);
}
