// The save pass: before sprites are drawn, what lies under each one due for
// drawing is kept, in the window's background store or in the sprite's own
// save surface.
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "sprites/sprite_display.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

// The background store, made at the first pass unless the window keeps
// saves per sprite; false when it is wanted and cannot be made.
bool EnsureBackgroundStore(PlayWindow* pw) {
  if (pw->surface1 || (pw->options & qvx::kOptionNoBackgroundStore)) return true;
  cSurfaceHandle* store = NewSurfaceHandle();
  if (!store) return false;
  if (!store->Create(pw->surface0->GetWidth(), pw->surface0->GetHeight(), pw->surface0)) {
    DeleteSurfaceHandle(store);
    return false;
  }
  pw->surface1 = store;
  pw->surface1Implementation = store->implementation;
  return true;
}

// The sprite's own save surface with room for width x height, or null.
cSurfaceImplementation* OwnSaveSurface(cSurfaceImplementation* surface, Sprite* s, std::int32_t width,
                                       std::int32_t height) {
  cSurfaceImplementation*& own = s->saveSurface;
  if (own && (own->width < width || own->height < height) && !own->Resize(width, height)) {
    lib::DestroySpriteSurface(own);
  }
  if (!own) own = surface->CreateSimilar(width, height);
  return own;
}

void Save(PlayWindow* pw, cSurfaceImplementation* surface, const RECT& clip, Sprite* s) {
  if (!lib::StrictlyOverlap(s->current.rect, clip) || lib::IsInvisibleSpriteInk(s->ink, s->inkParameter)) {
    lib::ForgetSaveRect(s);
    return;
  }
  const RECT reached = lib::ReachedArea(s->current.rect, lib::Smooths(s->ink), 1);
  RECT& save = s->saveRect;
  save = {std::max(reached.left, clip.left), std::max(reached.top, clip.top), std::min(reached.right, clip.right),
          std::min(reached.bottom, clip.bottom)};
  const std::int32_t width = save.right - save.left;
  const std::int32_t height = save.bottom - save.top;
  if (s->flags & qvx::kSpriteFillErase) return;
  if (s->flags & qvx::kSpriteOwnerSaves) {
    if (OwnerDrawCallback callback = lib::CallbackOf(s)) callback(s, qvx::kOwnerSave, 0);
  } else if (cSurfaceImplementation* store = pw->surface1Implementation) {
    surface->Blit(store, save.left, save.top, save.left, save.top, width, height, 0, 0, 0, 0);
  } else if (cSurfaceImplementation* own = OwnSaveSurface(surface, s, width, height)) {
    surface->Blit(own, 0, 0, save.left, save.top, width, height, 0, 0, 0, 0);
  }
}

}  // namespace

namespace qvx::lib {

bool SaveSpriteBackgrounds(PlayWindow* pw) {
  cSurfaceImplementation* surface = DrawingSurface(pw);
  SpritePool* pool = SpritePoolOf(pw);
  if (!surface || !pool || !pool->firstSprite || IsDriverKind(surface->GetKind())) return true;
  if (!EnsureBackgroundStore(pw)) return false;
  const RECT clip = ClipRectOf(surface);
  for (Sprite* s = pool->firstSprite; s; s = s->next) {
    if (IsDue(s) && ((s->flags & kSpriteFillErase) || !(s->flags & kSpriteNoSave))) Save(pw, surface, clip, s);
  }
  return true;
}

}  // namespace qvx::lib
