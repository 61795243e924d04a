// Adding sprites: a block of the window's pool, the state both halves
// start with, its sorted place and its overlaps.
#include "app/media_app.h"
#include "banks/image_bank.h"
#include "palettes/shared_palette.h"
#include "qvx/media_app.h"
#include "sprites/sprite_changes.h"
#include "sprites/sprite_list.h"
#include "sprites/sprite_overlaps.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kInitialInk = qvx::kSpriteInkTransparent;

bool UsesDisplayDriver(const PlayWindow* pw) { return pw->app && (pw->app->modeWord & qvx::kModeDisplayDriver); }

// A new sprite of the window with the state common to both kinds, or null.
Sprite* NewSprite(PlayWindow* pw, std::int32_t layer, std::int32_t zOrder, COLORREF colour, std::uint32_t flags,
                  qvx::Word userData) {
  Sprite* s = lib::AllocSprite(lib::SpritePoolOf(pw));
  if (!s) return nullptr;
  s->flags = flags;
  // The searches tell the halves apart by the key's lowest bit: even for background, odd for the
  // rest.
  s->layerKey = lib::LayerKeyOf(layer, flags & qvx::kSpriteBackground);
  s->zOrder = zOrder;
  s->ink = kInitialInk;
  s->current.scaleX = s->current.scaleY = 1.0f;
  // A left and top of -1 mean that no save rectangle is held; see HasSaveRect.
  s->saveRect = {-1, -1, -1, -1};
  s->userData = userData;
  if (flags & qvx::kSpriteFillErase) {
    const std::int32_t index = GetModeNearestIndex(pw->app, pw->mode & qvx::kDepthModeMask, colour);
    // A result whose low 16 bits are all set, such as -1, is not taken as an index, and the colour
    // itself is kept.
    s->fillColour = (index & 0xFFFF) == 0xFFFF ? colour : static_cast<COLORREF>(index);
  }
  return s;
}

// Places the sprite (current geometry set) in the list and the overlaps.
Sprite* Settle(PlayWindow* pw, Sprite* s) {
  // The scales are still 1, so the plain size is enough: x 100, hot spot 10 and width 32 give 90
  // to 122.
  s->current.rect = {s->current.x - s->current.hotSpotX, s->current.y - s->current.hotSpotY,
                     s->current.x - s->current.hotSpotX + s->current.width,
                     s->current.y - s->current.hotSpotY + s->current.height};
  // New sprites carry kSpriteChanged, so ApplySpriteChanges copies pending over current; without
  // this copy the geometry just set would be lost.
  s->pending = s->current;
  SpritePool* pool = lib::SpritePoolOf(pw);
  lib::InsertSpriteInOrder(pool, s);
  // Set before the test below, so that a sprite of a display driver window marks no others.
  if (UsesDisplayDriver(pw)) s->flags |= qvx::kSpriteUntracked;
  lib::PlaceSprite(pool, s);
  // Holds only for a retained sprite that is neither inactive nor untracked.
  if ((s->flags & (qvx::kSpriteInactive | qvx::kSpriteRetained | qvx::kSpriteUntracked)) == qvx::kSpriteRetained) {
    lib::MarkOverlappingSprites(s);
  }
  return s;
}

}  // namespace

Sprite* AddSprite(PlayWindow* pw, std::int32_t x, std::int32_t y, std::int32_t image, std::int32_t layer,
                  std::int32_t zOrder, COLORREF colour, std::uint32_t flags, qvx::Word userData) {
  if (!pw) return nullptr;
  // Caller flags outside the mask are dropped.
  Sprite* s = NewSprite(pw, layer, zOrder, colour, (flags & qvx::kSpriteAddMask) | qvx::kSpriteChanged, userData);
  if (!s) return nullptr;
  s->current.x = x;
  s->current.y = y;
  s->image = image;
  s->pendingImage = image;
  // Needs the flags already set, as kSpriteNoImageHotSpot zeroes the hot spot, and must come
  // before Settle, which builds the rectangle from the size.
  lib::TakeImageSize(pw, s->current, image, s->flags);
  return Settle(pw, s);
}

Sprite* AddOwnerDrawSprite(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom, std::int32_t layer, std::int32_t zOrder, COLORREF colour,
                           std::uint32_t flags, qvx::Word userData, OwnerDrawCallback callback) {
  if (!pw) return nullptr;
  Sprite* s = NewSprite(pw, layer, zOrder, colour,
                        (flags & qvx::kOwnerDrawSpriteAddMask) | qvx::kSpriteChanged | qvx::kSpriteOwnerDrawn, userData);
  if (!s) return nullptr;
  s->current.x = left;
  s->current.y = top;
  s->current.width = right - left;
  s->current.height = bottom - top;
  // The callback takes the image's place; pendingImage can stay unset because Apply skips it for
  // owner-drawn sprites.
  s->image = reinterpret_cast<qvx::Word>(callback);
  return Settle(pw, s);
}
