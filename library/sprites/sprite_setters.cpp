// Changes of position, image, scale, angle, ink and owner-drawn area: each
// writes the pending state only, shown from the next ApplySpriteChanges.
#include <algorithm>
#include <cmath>

#include "banks/image_bank.h"
#include "collision/transform_math.h"
#include "qvx/surface_implementation.h"
#include "sprites/sprite_changes.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

namespace lib = qvx::lib;

namespace qvx::lib {

// Fills only the size and hot spot, leaving position, scale and angle alone. An image that cannot
// be found counts as 1 x 1.
void TakeImageSize(const PlayWindow* pw, SpriteGeometry& g, std::int32_t image, std::uint32_t flags) {
  const ImageHeader* header = pw->app ? FindImage(pw->app, image) : nullptr;
  // Cleared first, so that a missing image and a sprite that ignores image hot spots both end with
  // 0, 0.
  g.hotSpotX = g.hotSpotY = 0;
  if (!header) {
    g.width = g.height = 1;
    return;
  }
  g.width = static_cast<std::int32_t>(header->width);
  g.height = static_cast<std::int32_t>(header->height);
  if (!(flags & kSpriteNoImageHotSpot)) {
    g.hotSpotX = header->hotSpotX;
    g.hotSpotY = header->hotSpotY;
  }
}

float NormalisedAngle(float angle) {
  // fmod keeps the sign of its argument: 725 gives 5, while -90 stays -90 and becomes 270 below.
  float turned = std::fmod(angle, 360.0f);
  if (turned < 0) turned += 360.0f;
  return turned;
}

// Scales first, then rotates, then places the box so that the hot spot falls on the position. With
// a scaled width of 80 and a scaled hot spot of 20, x = 100 gives left 80 and right 160.
void ComputeSpritePendingRect(Sprite* s) {
  const SpriteGeometry& p = s->pending;
  std::int32_t width = ScaledSize(p.width, p.scaleX);
  std::int32_t height = ScaledSize(p.height, p.scaleY);
  std::int32_t hotX = ScaledSize(p.hotSpotX, p.scaleX);
  std::int32_t hotY = ScaledSize(p.hotSpotY, p.scaleY);
  if (p.angle != 0.0f) {
    RECT turned{0, 0, width, height};
    POINT hot{hotX, hotY};
    ComputeRotatedRect(&turned, &hot, nullptr, p.angle);
    // The turned box is taken to start at 0, 0, so its right and bottom serve as the new width and
    // height. The hot spot was moved with it.
    width = turned.right;
    height = turned.bottom;
    hotX = hot.x;
    hotY = hot.y;
  }
  s->pending.rect = {p.x - hotX, p.y - hotY, p.x - hotX + width, p.y - hotY + height};
}

// Inactive and untracked sprites start no marking; excluded ones are held back only when the
// caller asks for that.
void MarkFromChanged(Sprite* s, Marking marking) {
  std::uint32_t skip = kSpriteInactive | kSpriteUntracked;
  if (marking == Marking::kUnlessInactiveOrExcluded) skip |= kSpriteExcluded;
  if (!(s->flags & skip)) MarkOverlappingSprites(s);
}

// The order matters. The changed flag keeps the walk from marking this sprite as one at rest, and
// placing it first gives the walk a list that covers both the old and the new area.
void NoteGeometryChange(PlayWindow* pw, Sprite* s, Marking marking) {
  s->flags |= kSpriteChanged;
  PlaceSprite(SpritePoolOf(pw), s);
  MarkFromChanged(s, marking);
}

}  // namespace qvx::lib

namespace {

bool Usable(const PlayWindow* pw, const Sprite* s) { return s && lib::SpritePoolOf(pw); }

bool Transformed(const SpriteGeometry& g) { return g.scaleX != 1.0f || g.scaleY != 1.0f || g.angle != 0.0f; }

// The flag bits that a resample and an antialias request become.
std::uint32_t ResampleBit(bool resample, float scaleX, float scaleY) {
  // At scale 1 the request is dropped, so asking for resampling there does not count as a change.
  // AntialiasBit does the same at angle 0.
  return resample && (scaleX != 1.0f || scaleY != 1.0f) ? qvx::kSpriteResample : 0;
}
std::uint32_t AntialiasBit(bool antialias, float angle) {
  return antialias && angle != 0.0f ? qvx::kSpriteAntialias : 0;
}

// The flag and the surface go together: the old transformed image is given up and a rebuild is
// requested.
void DropTransformedImage(Sprite* s) {
  s->flags |= qvx::kSpriteRebuildImage;
  lib::DestroySpriteSurface(s->transformed);
}

void ChangeImage(PlayWindow* pw, Sprite* s, std::int32_t image) {
  // The same image keeps the pending size, which SetOwnerDrawSpriteRect may have set by hand.
  if (image == s->pendingImage) return;
  s->pendingImage = image;
  lib::TakeImageSize(pw, s->pending, image, s->flags);
  // Looks at the pending scale and angle as they stand now, so a caller about to change those must
  // drop the image itself.
  if (Transformed(s->pending)) DropTransformedImage(s);
}

// The value must be 0 or the flag itself, since other bits in it would be set as well.
void SetGeometryFlag(Sprite* s, std::uint32_t flag, std::uint32_t value) { s->flags = (s->flags & ~flag) | value; }

}  // namespace

Sprite* MoveSprite(PlayWindow* pw, Sprite* s, std::int32_t x, std::int32_t y, std::int32_t image) {
  if (!Usable(pw, s)) return s;
  // Compared with the pending state, not the displayed one: going back to the displayed place
  // before the changes are applied is still a change.
  if (x == s->pending.x && y == s->pending.y && image == s->pendingImage) return s;
  // Must precede the rectangle, which is computed from the new image's size and hot spot.
  ChangeImage(pw, s, image);
  s->pending.x = x;
  s->pending.y = y;
  lib::ComputeSpritePendingRect(s);
  lib::NoteGeometryChange(pw, s);
  return s;
}

Sprite* TransformSprite(PlayWindow* pw, Sprite* s, std::int32_t x, std::int32_t y, std::int32_t image,
                        float scaleX, float scaleY, qvx::Bool32 resample, float angle, qvx::Bool32 antialias) {
  if (!Usable(pw, s)) return s;
  // Negative scales become 0 before the comparison below, so -3 on a sprite already at 0 is no
  // change.
  scaleX = std::max(scaleX, 0.0f);
  scaleY = std::max(scaleY, 0.0f);
  angle = lib::NormalisedAngle(angle);
  const std::uint32_t resampleBit = ResampleBit(resample, scaleX, scaleY);
  const std::uint32_t antialiasBit = AntialiasBit(antialias, angle);
  const SpriteGeometry& p = s->pending;
  // With scale, angle and both flags unchanged this is a plain move, which keeps the transformed
  // image unless the image number changes.
  if (scaleX == p.scaleX && scaleY == p.scaleY && resampleBit == (s->flags & qvx::kSpriteResample) &&
      angle == p.angle && antialiasBit == (s->flags & qvx::kSpriteAntialias)) {
    return MoveSprite(pw, s, x, y, image);
  }
  // Dropped here because ChangeImage sees only the old scale and angle, and would keep the surface
  // when an unscaled sprite is first enlarged.
  DropTransformedImage(s);
  ChangeImage(pw, s, image);
  SetGeometryFlag(s, qvx::kSpriteResample, resampleBit);
  SetGeometryFlag(s, qvx::kSpriteAntialias, antialiasBit);
  s->pending.x = x;
  s->pending.y = y;
  s->pending.scaleX = scaleX;
  s->pending.scaleY = scaleY;
  s->pending.angle = angle;
  lib::ComputeSpritePendingRect(s);
  lib::NoteGeometryChange(pw, s);
  return s;
}

void SetSpriteScale(PlayWindow* pw, Sprite* s, float scaleX, float scaleY, qvx::Bool32 resample) {
  if (!Usable(pw, s)) return;
  scaleX = std::max(scaleX, 0.0f);
  scaleY = std::max(scaleY, 0.0f);
  const std::uint32_t resampleBit = ResampleBit(resample, scaleX, scaleY);
  if (scaleX == s->pending.scaleX && scaleY == s->pending.scaleY &&
      resampleBit == (s->flags & qvx::kSpriteResample)) {
    return;
  }
  s->pending.scaleX = scaleX;
  s->pending.scaleY = scaleY;
  SetGeometryFlag(s, qvx::kSpriteResample, resampleBit);
  DropTransformedImage(s);
  lib::ComputeSpritePendingRect(s);
  lib::NoteGeometryChange(pw, s);
}

void SetSpriteAngle(PlayWindow* pw, Sprite* s, float angle, qvx::Bool32 antialias) {
  if (!Usable(pw, s)) return;
  angle = lib::NormalisedAngle(angle);
  const std::uint32_t antialiasBit = AntialiasBit(antialias, angle);
  // Compared after normalising, so 360 on a sprite at angle 0 changes nothing.
  if (angle == s->pending.angle && antialiasBit == (s->flags & qvx::kSpriteAntialias)) return;
  s->pending.angle = angle;
  SetGeometryFlag(s, qvx::kSpriteAntialias, antialiasBit);
  DropTransformedImage(s);
  lib::ComputeSpritePendingRect(s);
  lib::NoteGeometryChange(pw, s);
}

// Ink does not alter the area, so the sprite is not filed again and only its neighbours are
// marked. Nothing is compared: setting the same ink again still requests a redraw.
Sprite* SetSpriteInk(PlayWindow* pw, Sprite* s, std::uint32_t ink, qvx::Word parameter) {
  if (!Usable(pw, s)) return s;
  s->ink = ink;
  s->inkParameter = parameter;
  s->flags |= qvx::kSpriteChanged;
  lib::MarkFromChanged(s, lib::Marking::kUnlessInactiveOrExcluded);
  return s;
}

Sprite* SetOwnerDrawSpriteRect(PlayWindow* pw, Sprite* s, std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
  if (!Usable(pw, s)) return s;
  s->pending.x = left;
  s->pending.y = top;
  s->pending.width = right - left;
  s->pending.height = bottom - top;
  // Written directly, without scale, angle or hot spot. The position and size stored above are
  // what a later MoveSprite computes its rectangle from.
  s->pending.rect = {left, top, right, bottom};
  // Runs even for an unchanged rectangle, so the call also serves to have the owner's drawing
  // refreshed.
  lib::NoteGeometryChange(pw, s, lib::Marking::kUnlessInactiveOrExcluded);
  return s;
}
