// The surfaces of a play window: the caller's drawing surface attached as
// surface 0, the library's background store as surface 1, and what reaches
// the drawing surface through the window.
#include "qvx/surface_handle.h"
#include "sprites/sprite_pool.h"
#include "windows/play_window.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

// Takes the pointer by reference so that the record's own field is nulled after the deletion; a
// second call then does nothing.
void DeleteOwnedHandle(cSurfaceHandle*& handle) {
  if (handle) DeleteSurfaceHandle(handle);
  handle = nullptr;
}

// The implementation pointer is cleared with its handle, so that it cannot outlive the store it
// belonged to.
void DeleteBackgroundStore(PlayWindow* pw) {
  DeleteOwnedHandle(pw->surface1);
  pw->surface1Implementation = nullptr;
}

// The background store is made again on demand at the new surface's size
// and depth.
bool StoreFits(const PlayWindow* pw, const cSurfaceHandle& surface) {
  // The store must exist: ReplaceWindowSurface tests surface1 before asking.
  const cSurfaceHandle* store = pw->surface1;
  return store->GetWidth() == surface.GetWidth() && store->GetHeight() == surface.GetHeight() &&
         store->GetDepth() == surface.GetDepth();
}

// Swaps in a surface already found valid. The store and the layer surface are deleted here, but
// the handle that was in surface0 is not: it belongs to the caller.
void ReplaceWindowSurface(PlayWindow* pw, cSurfaceHandle* surface) {
  pw->clientWidth = surface->GetWidth();
  pw->clientHeight = surface->GetHeight();
  pw->flags |= qvx::kWindowCallerSurface;
  pw->surfaceIndicator = -1;
  if (pw->surface1 && !StoreFits(pw, *surface)) DeleteBackgroundStore(pw);
  DeleteOwnedHandle(pw->layerSurface);
  // Read before surface0Implementation is overwritten below, as the release callback at the end
  // still needs the old value.
  cSurfaceImplementation* previous = pw->surface0Implementation;
  pw->surface0 = surface;
  pw->surface0Implementation = surface->implementation;
  surface->AttachWindow(pw->window);
  surface->OnWindowActivated();
  // A display driver takes back the video memory of the surface replaced.
  if (previous) surface->AddReleaseCallback(nullptr, reinterpret_cast<qvx::Word>(previous));
}

}  // namespace

qvx::Bool32 AttachWindowSurface(PlayWindow* pw, cSurfaceHandle* surface) {
  // Tested before the record changes, so a refused surface leaves the earlier one attached.
  if (!pw || !surface || !surface->IsValid()) return 0;
  ReplaceWindowSurface(pw, surface);
  return 1;
}

void DetachWindowSurface(PlayWindow* pw) {
  if (!pw) return;
  // The handle is dropped without being deleted, because the caller owns it.
  pw->surface0 = nullptr;
  pw->surface0Implementation = nullptr;
  DeleteBackgroundStore(pw);
  lib::FreeSpritePool(pw->spritePool);
  pw->flags &= static_cast<std::uint16_t>(~qvx::kWindowCallerSurface);
  pw->surfaceIndicator = 0;
}

cSurfaceHandle* GetWindowSurface(PlayWindow* pw, std::int32_t which) {
  if (!pw) return nullptr;
  return which == 0 ? pw->surface0 : which == 1 ? pw->surface1 : nullptr;
}

void ActivateWindowSurface(PlayWindow* pw) {
  if (cSurfaceImplementation* surface = lib::DrawingSurface(pw)) surface->OnWindowActivated();
}

void RefreshWindowSurface(PlayWindow* pw) {
  if (cSurfaceImplementation* surface = lib::DrawingSurface(pw)) surface->OnWindowResized();
}

// Gives null when no valid surface is attached. The DC goes back through ReleaseWindowSurfaceDC
// while the same surface is still attached, since that call uses whatever surface0 is then.
HDC GetWindowSurfaceDC(PlayWindow* pw) { return lib::DrawingSurface(pw) ? pw->surface0->GetDC() : nullptr; }

void ReleaseWindowSurfaceDC(PlayWindow* pw, HDC dc) {
  if (lib::DrawingSurface(pw)) pw->surface0->ReleaseDC(dc);
}

// Returns 0 without a surface or a screen DC, otherwise the result of ReleaseDC, which says
// nothing of whether the copy was made.
std::int32_t PaintWindowToScreen(PlayWindow* pw) {
  if (!lib::DrawingSurface(pw)) return 0;
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  // The DC covers the whole screen, so the client corner is turned into screen coordinates: a
  // client area starting at (100, 50) is drawn there and not at (0, 0).
  POINT origin{0, 0};
  ClientToScreen(pw->window, &origin);
  {
    // The inner block ends the target's life before the DC it was made from is released.
    cSurfaceHandle target;
    if (target.CreateFromWindow(screen)) pw->surface0->Blit(target, origin.x, origin.y, 0, 0, 0, 0);
  }
  return ReleaseDC(nullptr, screen);
}

void SetWindowClipRect(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  // Edges become a position and a size: left 10 and right 110 give a width of 100.
  if (lib::DrawingSurface(pw)) pw->surface0->SetClipRect(left, top, right - left, bottom - top);
}

std::int32_t ScrollWindowSurface(PlayWindow* pw, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                                 std::int32_t sourceY, std::int32_t width, std::int32_t height) {
  if (!lib::DrawingSurface(pw)) return 0;
  return pw->surface0->MoveRect(destX, destY, sourceX, sourceY, width, height);
}
