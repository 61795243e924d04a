// The erase pass: each sprite due for redrawing takes its old area away
// (restoring what its save holds, or filling it); deactivations and
// deletions requested since the last pass take effect.
#include "qvx/play_windows.h"
#include "sprites/sprite_display.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

void Deactivate(Sprite* s) {
  lib::DestroySpriteSurface(s->saveSurface);
  s->flags = (s->flags & ~qvx::kSpriteDeactivating) | qvx::kSpriteInactive;
  lib::ForgetSaveRect(s);
}

// Finishes the deactivation or deletion the sprite asked for; the sprite
// that follows it in the list.
Sprite* Conclude(SpritePool* pool, Sprite* s) {
  // Read before the sprite may go.
  Sprite* next = s->next;
  if (s->flags & qvx::kSpriteDeactivating) Deactivate(s);
  if (s->flags & qvx::kSpriteDeleting) lib::FreeSprite(pool, s);
  return next;
}

void TakeAway(PlayWindow* pw, cSurfaceImplementation* surface, Sprite* s) {
  const RECT& save = s->saveRect;
  if (s->flags & qvx::kSpriteFillErase) {
    lib::FillWindowSurfaceRect(pw, s->current.rect, s->fillColour);
  } else if (s->flags & qvx::kSpriteOwnerSaves) {
    if (OwnerDrawCallback callback = lib::CallbackOf(s)) callback(s, qvx::kOwnerRestore, 0);
    return;
  } else if (pw->surface1Implementation) {
    pw->surface1Implementation->Blit(surface, save.left, save.top, save.left, save.top, save.right - save.left,
                                     save.bottom - save.top, 0, 0, 0, 0);
  } else if (s->saveSurface) {
    s->saveSurface->Blit(surface, save.left, save.top, 0, 0, save.right - save.left, save.bottom - save.top, 0, 0, 0,
                         0);
  }
  if (!lib::IsRetainedUnchanged(s)) {
    const RECT area = lib::ReachedArea(s->current.rect, lib::Smooths(s->ink), 1);
    AddUpdateRect(pw, &area);
  }
}

}  // namespace

void EraseSprites(PlayWindow* pw) {
  cSurfaceImplementation* surface = lib::DrawingSurface(pw);
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!surface || !pool) return;
  if (lib::IsDriverKind(surface->GetKind())) {
    // The driver draws every frame whole: nothing to restore.
    for (Sprite* s = pool->firstSprite; s;) s = Conclude(pool, s);
    return;
  }
  lib::MarkSpritesNearVolatile(pool, surface->width, surface->height);
  for (Sprite* s = pool->firstSprite; s;) {
    if (lib::IsDue(s) && lib::HasSaveRect(s)) TakeAway(pw, surface, s);
    s = Conclude(pool, s);
  }
}
