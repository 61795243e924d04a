// The requested state of every sprite becomes the displayed one.
#include "sprites/sprite_list.h"
#include "sprites/transformed_image.h"

namespace lib = qvx::lib;

namespace {

void Apply(Sprite* s) {
  s->current = s->pending;
  // An owner-drawn sprite's image field holds its callback.
  if (!(s->flags & qvx::kSpriteOwnerDrawn)) s->image = s->pendingImage;
}

}  // namespace

void ApplySpriteChanges(PlayWindow* pw) {
  SpritePool* pool = lib::SpritePoolOf(pw);
  if (!pool) return;
  for (Sprite* s = pool->firstSprite; s; s = s->next) {
    if (s->flags & qvx::kSpriteChanged) Apply(s);
    if (s->flags & qvx::kSpriteRebuildImage) {
      s->flags &= ~qvx::kSpriteRebuildImage;
      lib::BuildTransformedImage(pw, s);
    }
  }
}
