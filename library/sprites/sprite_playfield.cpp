// A sprite tested against a window's play-field planes before it moves: by
// its collision mask when the window tests finely, by its rectangle
// otherwise, and by its rectangle too when it has no mask (an owner-drawn
// sprite whose callback gives none would otherwise never touch anything).
#include <cstdint>

#include "banks/image_bank.h"
#include "collision/mask_view.h"
#include "qvx/playfield_planes.h"
#include "qvx/sprites.h"
#include "sprites/saturated.h"
#include "windows/play_window.h"

namespace {

namespace lib = qvx::lib;

struct Area {
  std::int32_t left, top, width, height;
};

// What the sprite would cover at (x, y): the new image's rectangle when it
// changes, else its current rectangle moved there; with bottomRows > 0 only
// its lowest rows.
Area AreaAt(const PlayWindow* pw, const Sprite* s, std::int32_t image, std::int32_t x, std::int32_t y,
            std::int32_t bottomRows) {
  const SpriteGeometry& g = s->current;
  std::int64_t left = g.rect.left + (std::int64_t{x} - g.x);
  std::int64_t top = g.rect.top + (std::int64_t{y} - g.y);
  std::int64_t width = std::int64_t{g.rect.right} - g.rect.left;
  std::int64_t height = std::int64_t{g.rect.bottom} - g.rect.top;
  const ImageHeader* header = nullptr;
  if (image != 0 && static_cast<qvx::Word>(image) != s->image && !(s->flags & qvx::kSpriteOwnerDrawn) && pw->app)
    header = lib::FindImage(pw->app, image);
  if (header) {
    left = std::int64_t{x} - header->hotSpotX;
    top = std::int64_t{y} - header->hotSpotY;
    width = header->width;
    height = header->height;
  }
  if (bottomRows > 0 && height > bottomRows) {
    top += height - bottomRows;
    height = bottomRows;
  }
  return {lib::Saturated32(left), lib::Saturated32(top), lib::Saturated32(width), lib::Saturated32(height)};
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
    const Area area = AreaAt(pw, s, image, x, y, bottomRows);
    return planes.TestRect(area.left, area.top, area.width, area.height, plane);
  }
  const bool ownHotSpot = !(s->flags & qvx::kSpriteNoImageHotSpot);
  return planes.TestMask(plane, lib::MaskView::Of(*mask), ownHotSpot ? mask->hotSpotX : 0,
                         ownHotSpot ? mask->hotSpotY : 0, x, y, angle, scaleX, scaleY, bottomRows);
}
