// Copying what changed in window surface 0 to the window: the update list's
// rectangles, or the whole surface scaled to a stretched window's client
// area; display drivers' surfaces present themselves.
#include <algorithm>

#include "app/media_app.h"
#include "qvx/surface_handle.h"
#include "services/clock.h"
#include "surfaces/gdi/dc_surface.h"
#include "surfaces/image/texture_cache.h"
#include "windows/play_window.h"
#include "windows/vblank_device.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kUnitScale = 0x10000;

// The window's device context as a surface for the length of a copy: the
// kept one, or one taken for the copy when the window keeps none.
class WindowTarget {
 public:
  explicit WindowTarget(const PlayWindow* pw)
      : surface_(pw->keptDC ? pw->keptDC : GetDC(pw->window), pw->window, pw->keptDC == nullptr) {}
  cSurfaceImplementation* get() { return surface_.DeviceContext() ? &surface_ : nullptr; }

 private:
  cDCSurface surface_;
};

RECT ClientRect(const PlayWindow* pw) {
  RECT client{};
  GetClientRect(pw->window, &client);
  return client;
}

// What a stretched window's copy came to: a plain copy still to make (a
// scale of exactly 1), the surface scaled, or nothing to copy.
enum class Stretched { kPlainCopy, kScaled, kNothing };

// A stretched window gets the whole surface scaled to its client area,
// unless the scale is exactly 1 in both directions, which copies plainly.
// A scale that works out to 0 copies nothing.
Stretched StretchToWindow(cSurfaceImplementation* surface, cSurfaceImplementation* target, const RECT& client) {
  const std::uint32_t width = static_cast<std::uint32_t>(surface->width);
  const std::uint32_t height = static_cast<std::uint32_t>(surface->height);
  if (width == 0 || height == 0) return Stretched::kNothing;
  const std::uint32_t scaleX = (static_cast<std::uint32_t>(client.right) << 16) / width;
  const std::uint32_t scaleY = (static_cast<std::uint32_t>(client.bottom) << 16) / height;
  if (scaleX == 0 || scaleY == 0) return Stretched::kNothing;
  if (scaleX == kUnitScale && scaleY == kUnitScale) return Stretched::kPlainCopy;
  surface->Stretch(target, 0, 0, client.right, client.bottom, 0, 0, surface->width, surface->height, 0, 0, 0, 0);
  return Stretched::kScaled;
}

// One area of the surface to the same place of the window, cut to the
// client area.
void CopyArea(cSurfaceImplementation* surface, cSurfaceImplementation* target, const RECT& client, RECT area) {
  if (!IntersectRect(&area, &area, &client)) return;
  surface->Blit(target, area.left, area.top, area.left, area.top, area.right - area.left, area.bottom - area.top, 0,
                0, 0, 0);
}

void CopyToWindow(PlayWindow* pw, cSurfaceImplementation* surface) {
  const RECT client = ClientRect(pw);
  if (client.right <= 0 || client.bottom <= 0) return;
  WindowTarget target(pw);
  if (!target.get()) return;
  if (pw->flags & qvx::kWindowStretch) {
    const Stretched stretched = StretchToWindow(surface, target.get(), client);
    // The next stretched copy scales the whole surface again.
    if (stretched == Stretched::kScaled) AddUpdateRect(pw, nullptr);
    if (stretched != Stretched::kPlainCopy) return;
  }
  UpdateRectList* list = pw->updateList;
  if (!list) return;
  const std::uint32_t count = std::min<std::uint32_t>(list->count, qvx::kMaxUpdateRects);
  for (std::uint32_t i = 0; i < count; ++i) CopyArea(surface, target.get(), client, list->rects[i]);
  list->count = 0;
}

bool UsesDriver(const PlayWindow* pw) { return pw->mode & qvx::kModeDisplayDriver; }

}  // namespace

void ClearUpdateRects(PlayWindow* pw) {
  if (pw && pw->updateList) pw->updateList->count = 0;
}

void AddUpdateRect(PlayWindow* pw, const RECT* rect) {
  if (!pw || !pw->updateList || UsesDriver(pw)) return;
  if (!rect) {
    pw->updateList->count = 1;
    pw->updateList->rects[0] = {0, 0, pw->clientWidth, pw->clientHeight};
    return;
  }
  lib::AddRectToUpdateList(*pw->updateList, *rect, pw->flags & qvx::kWindowContainedUpdates);
}

void AddUpdateRectXY(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const RECT rect{left, top, right, bottom};
  AddUpdateRect(pw, &rect);
}

UpdateRectList* GetUpdateRects(PlayWindow* pw) { return pw ? pw->updateList : nullptr; }

void EnablePlayWindowUpdate(PlayWindow* pw, qvx::Bool32 on) {
  if (!pw) return;
  if (on) {
    pw->options &= static_cast<std::uint16_t>(~qvx::kOptionUpdatesSuspended);
  } else {
    pw->options |= qvx::kOptionUpdatesSuspended;
  }
}

void UpdatePlayWindow(PlayWindow* pw) {
  if (!pw || (pw->options & qvx::kOptionUpdatesSuspended)) return;
  cSurfaceImplementation* surface = lib::DrawingSurface(pw);
  if (!surface) return;
  const std::int32_t kind = surface->GetKind();
  if (lib::IsDriverKind(kind)) {
    ClearUpdateRects(pw);
    if (lib::IsDriverScreenKind(kind)) {
      if (pw->options & qvx::kOptionWaitVerticalBlank) surface->WaitForVerticalBlank();
      pw->surface0->Present();
      lib::PurgeImageSurfaceCache(pw->app);
    }
    return;
  }
  GdiFlush();
  if (pw->options & qvx::kOptionWaitVerticalBlank) {
    lib::PaceToVerticalBlank(pw);
    pw->lastUpdateTime = lib::LibraryClock().now();
  }
  CopyToWindow(pw, surface);
}

namespace qvx::lib {

cSurfaceImplementation* DrawingSurface(const PlayWindow* window) {
  return window && window->surface0 && window->surface0->IsValid() ? window->surface0->implementation : nullptr;
}

void PresentPlayWindowArea(PlayWindow* pw, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
  if (pw->options & kOptionUpdatesSuspended) return;
  cSurfaceImplementation* surface = DrawingSurface(pw);
  if (!surface) return;
  const std::int32_t kind = surface->GetKind();
  if (IsDriverKind(kind)) {
    if (IsDriverScreenKind(kind)) pw->surface0->Present();
    return;
  }
  GdiFlush();
  const RECT client = ClientRect(pw);
  if (client.right <= 0 || client.bottom <= 0) return;
  WindowTarget target(pw);
  if (!target.get()) return;
  if ((pw->flags & kWindowStretch) && StretchToWindow(surface, target.get(), client) != Stretched::kPlainCopy) return;
  CopyArea(surface, target.get(), client, RECT{x, y, x + width, y + height});
}

}  // namespace qvx::lib
