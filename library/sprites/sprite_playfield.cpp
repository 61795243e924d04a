// A sprite tested against a window's play-field planes before it moves: by
// its collision mask when the window tests finely, by its rectangle
// otherwise, and by its rectangle too when it has no mask (an owner-drawn
// sprite whose callback gives none would otherwise never touch anything).
#include <cstdint>

#include "banks/image_bank.h"
#include "collision/mask_view.h"
#include "qvx/playfield_planes.h"
#include "qvx/sprites.h"
#include "windows/play_window.h"

namespace {

namespace lib = qvx::lib;

// The rectangle the sprite would cover at (x, y): the new image's when it
// changes, else its current rectangle moved there; with bottomRows > 0 only
// its lowest rows.
RECT RectAt(const PlayWindow* pw, const Sprite* s, std::int32_t image, std::int32_t x, std::int32_t y,
            std::int32_t bottomRows) {
  const SpriteGeometry& g = s->current;
  RECT rect{g.rect.left + (x - g.x), g.rect.top + (y - g.y), g.rect.right + (x - g.x), g.rect.bottom + (y - g.y)};
  const ImageHeader* header = nullptr;
  if (image != 0 && static_cast<qvx::Word>(image) != s->image && !(s->flags & qvx::kSpriteOwnerDrawn) && pw->app)
    header = lib::FindImage(pw->app, image);
  if (header) {
    rect.left = x - header->hotSpotX;
    rect.top = y - header->hotSpotY;
    rect.right = rect.left + static_cast<std::int32_t>(header->width);
    rect.bottom = rect.top + static_cast<std::int32_t>(header->height);
  }
  if (bottomRows > 0 && rect.bottom - rect.top > bottomRows) rect.top = rect.bottom - bottomRows;
  return rect;
}

}  // namespace

qvx::Bool32 TestSpriteAgainstPlayfield(PlayWindow* pw, Sprite* s, std::int32_t image, std::int32_t x,
                                       std::int32_t y, float angle, float scaleX, float scaleY,
                                       std::int32_t bottomRows, std::int32_t plane) {
  if (!pw || !s) return 0;
  const lib::PlayfieldMasks planes = lib::PlanesOf(pw);
  if (!planes.HasPlanes()) return 0;
  const CollisionMask* mask = nullptr;
  if (pw->planeArea.fineCollision != 0 && !(s->flags & qvx::kSpriteRectCollision))
    mask = GetSpriteMask(pw, s, image, 0);
  if (!mask) {
    const RECT rect = RectAt(pw, s, image, x, y, bottomRows);
    return planes.TestRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, plane);
  }
  const bool ownHotSpot = !(s->flags & qvx::kSpriteNoImageHotSpot);
  return planes.TestMask(plane, lib::MaskView::Of(*mask), ownHotSpot ? mask->hotSpotX : 0,
                         ownHotSpot ? mask->hotSpotY : 0, x, y, angle, scaleX, scaleY, bottomRows);
}
