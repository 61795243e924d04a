// The draw pass: each sprite due for drawing is drawn at its current place
// with its ink (owner-drawn ones by their callback), and what changed on
// the screen is added to the update list.
#include "app/media_app.h"
#include "banks/image_bank.h"
#include "sprites/sprite_display.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"
#include "surfaces/image/image_surface.h"
#include "surfaces/owned_surface.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

// Surface 0 locked once for the pass (owner-drawn sprites get it unlocked).
class PassLock {
 public:
  explicit PassLock(cSurfaceImplementation* surface) : surface_(surface) {}
  ~PassLock() { Release(); }
  PassLock(const PassLock&) = delete;
  PassLock& operator=(const PassLock&) = delete;
  bool Hold() { return locked_ || (locked_ = surface_->Lock() != 0); }
  void Release() {
    if (locked_) surface_->Unlock();
    locked_ = false;
  }

 private:
  cSurfaceImplementation* surface_;
  bool locked_ = false;
};

// Draws an image sprite; false when it must be tried again next frame.
bool DrawImage(PlayWindow* pw, cSurfaceImplementation* surface, const Sprite* s) {
  if (s->transformed) return lib::BlitSprite(s->transformed, surface, s), true;
  if (s->current.rect.right <= s->current.rect.left || s->current.rect.bottom <= s->current.rect.top) {
    return true;  // scaled to nothing
  }
  ImageHeader* image = pw->app ? lib::FindImage(pw->app, static_cast<std::int32_t>(s->image)) : nullptr;
  if (!image) return false;
  const lib::OwnedSurface picture{cImageSurface::ConstructOverImage(pw->app, image)};
  if (!picture) return false;
  lib::BlitSprite(picture.get(), surface, s);
  return true;
}

}  // namespace

namespace qvx::lib {

void DrawSpritesPass(PlayWindow* pw) {
  SpritePool* pool = SpritePoolOf(pw);
  if (!pool || !pool->firstSprite) return;
  if (pw->app) ++pw->app->drawPassCount;
  cSurfaceImplementation* surface = DrawingSurface(pw);
  if (!surface) return;
  if (IsDriverKind(surface->GetKind())) {
    DrawDriverSprites(pw, surface);
    return;
  }
  PassLock lock(surface);
  for (Sprite* s = pool->firstSprite; s; s = s->next) {
    if (!IsDue(s) || !((s->flags & kSpriteNoSave) || HasSaveRect(s))) continue;
    if (OwnerDrawCallback callback = CallbackOf(s)) {
      lock.Release();
      callback(s, kOwnerDraw, 0);
    } else if (s->flags & kSpriteOwnerDrawn) {
      // An owner-drawn sprite whose callback went draws nothing.
    } else {
      if (!lock.Hold() || !DrawImage(pw, surface, s)) continue;
      if (!IsRetainedUnchanged(s)) {
        const RECT area = ReachedArea(s->current.rect, Smooths(s->ink), 2);
        AddUpdateRect(pw, &area);
      }
    }
    s->flags &= ~(kSpriteChanged | kSpriteMarked);
  }
}

}  // namespace qvx::lib

void DrawSprites(PlayWindow* pw) {
  if (lib::SaveSpriteBackgrounds(pw)) lib::DrawSpritesPass(pw);
}
