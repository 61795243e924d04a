/*
 * Brings the backdrop items of one layer up to date in a rebuild. Each item is read, placed in the
 * window and split into its wrap copies, and each copy passes a distance test, zone and collision
 * stamping, a visibility test, and then display by sprite or direct drawing. The four sprite slots
 * of an instance match the copy numbers and last between passes, so a sprite still in use is moved
 * rather than made again. The pass must already hold the layer, its index, its offset and
 * masksOnly.
 */
#include "objects/display/layer_items.h"

#include <optional>

#include "objects/display/backdrop_items.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/backdrop_sprites.h"
#include "objects/display/collision_stamps.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "objects/display/layer_zones.h"
#include "objects/object_display_support.h"
#include "qvx/collision_mask.h"
#include "runner/definitions/object_definitions.h"

namespace qvx::player {

bool LayerPass::Wraps() const { return layer && LayerWraps(*layer); }

// Only the right and bottom sides are limited: with lastX at 639 a left edge up to 734 passes, and
// so does anything left of or above the window. NearForStamp and Visible test those other sides.
bool LayerPass::Near(const RECT& rect) const {
  return rect.left < lastX + kNearMarginX && rect.top < lastY + kNearMarginY;
}

bool LayerPass::Stamps(std::uint16_t obstacleType) const {
  return layerIndex == 0 && rebuildPlanes && obstacleType != kObstacleIgnored;
}

bool LayerPass::NearForStamp(const RECT& rect) const {
  return wholeFramePlanes || (rect.right >= -kNearMarginX && rect.bottom >= -kNearMarginY);
}

RECT LayerPass::PlaneRect(const RECT& rect) const {
  // Whole-frame planes are stamped with their origin at 0, 0, so the layer's offset has to be
  // added here; otherwise window coordinates serve as they are.
  if (!wholeFramePlanes) return rect;
  return {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
}

void LayerPass::DropSprite(Sprite*& sprite) const {
  // A layer drawn without sprites leaves the slot untouched. In the other case the slot must end
  // up null, because ShowItemSprite takes any non-null slot for a live sprite.
  if (!sprite || !UsesSprites()) return;
  if (flags & kRedrawDeleteSpritesNow) {
    DeleteSprite(window, sprite);
  } else {
    DeleteSpriteLater(window, sprite);
  }
  sprite = nullptr;
}

namespace {

constexpr std::uint32_t kSpriteInkSmooth = 0x20000000;

void StampItem(LayerPass& pass, const BackdropItem& item, const RECT& rect, bool byRectangle) {
  PlayWindow* window = pass.window;
  const CollisionMask* mask = nullptr;
  bool fetched = false;
  // Fetches the mask at first use and remembers the result, even a null one, so the two callbacks
  // share one lookup and none happens if neither runs. Without a mask both fall back to the
  // rectangle.
  auto full = [&]() {
    if (!fetched) mask = item.Mask(pass.application, false);
    fetched = true;
    return mask;
  };
  StampCollision(
      window, rect, item.obstacleType, byRectangle, pass.planesClean,
      [&](std::uint32_t value) {
        if (const CollisionMask* shape = full()) {
          StampMaskInPlanes(window, shape, rect.left, rect.top, kStampSet, value);
        } else {
          StampRect(window, rect, value);
        }
      },
      [&]() {
        if (const CollisionMask* shape = full()) {
          StampMaskTopInPlatformPlane(window, shape, rect.left, rect.top);
        } else {
          StampPlatformTopRect(window, rect);
        }
      });
}

void ShowItemSprite(LayerPass& pass, const BackdropItem& item, const RECT& rect, std::int32_t slot,
                    std::int32_t indexInLayer) {
  PlayWindow* window = pass.window;
  Sprite*& sprite = item.instance->sprites[slot];
  // A live sprite only gets its new place (and image, for a quick backdrop). Flags, z-order and
  // ink are given at creation, so a change in those does not reach it here.
  if (sprite) {
    if (item.kind == kKindQuickBackdrop) {
      MoveSprite(window, sprite, rect.left, rect.top, item.image);
    } else if (item.IsObject()) {
      SetOwnerDrawSpriteRect(window, sprite, rect.left, rect.top, rect.right, rect.bottom);
    } else {
      RECT pending{};
      GetSpritePendingRect(window, sprite, &pending);
      // Shapes are set again only when the rectangle differs from the pending one, while objects
      // above are set on every pass.
      if (!EqualRect(&pending, &rect)) SetOwnerDrawSpriteRect(window, sprite, rect.left, rect.top, rect.right, rect.bottom);
    }
    return;
  }
  std::uint32_t flags = BackdropSpriteFlags(item.obstacleType);
  if (pass.layer->stored.flags & kLayerSpritesNotErased) flags |= kSpriteNoSave;
  const std::int32_t layer = item.instance->layer;
  const std::int32_t zOrder = BackdropZOrder(slot, indexInLayer);
  // The sprite carries the instance's address, which would go stale if the instances were moved in
  // memory while the sprite lives.
  const Word user = reinterpret_cast<Word>(item.instance);
  if (item.kind == kKindQuickBackdrop) {
    if (item.byRectangle) flags |= kSpriteRectCollision;
    sprite = AddSprite(window, rect.left, rect.top, item.image, layer, zOrder, 0, flags, user);
    if (sprite) SetSpriteInk(window, sprite, item.InkWord(), item.InkParameter(pass.application));
    return;
  }
  // Owner-drawn sprites have no image to take a shape from, so they collide by rectangle whatever
  // byRectangle says.
  sprite = AddOwnerDrawSprite(window, rect.left, rect.top, rect.right, rect.bottom, layer, zOrder, 0,
                              flags | kSpriteRectCollision, user,
                              item.IsObject() ? ObjectBackdropSpriteCallback : ShapeSpriteCallback);
}

void DrawItemInWindow(LayerPass& pass, const BackdropItem& item, const RECT& rect) {
  if (item.IsObject()) {
    DrawObject(*item.object);
    return;
  }
  const std::uint32_t ink = item.InkWord();
  const Word parameter = item.InkParameter(pass.application);
  if (item.kind == kKindQuickBackdrop) {
    DrawImageInWindowInk(pass.window, item.image, rect.left, rect.top, 0, ink, parameter);
    return;
  }
  if (!item.shape) return;
  DrawFrameShape(pass.surface, *item.shape, rect.left, rect.top, item.width, item.height, 0,
                 static_cast<std::uint16_t>(ink), parameter, ink & kSpriteInkSmooth);
  // The shape was drawn straight onto the surface, so the window has to be told which part
  // changed.
  AddUpdateRect(pass.window, &rect);
}

void RedrawItemCopy(LayerPass& pass, const BackdropItem& item, const RECT& rect, std::int32_t slot,
                    std::int32_t indexInLayer) {
  Sprite*& sprite = item.instance->sprites[slot];
  // Too far right or below means no zone, no stamp and no sprite. Whole-frame planes need the
  // distant shapes too, and a wrapping layer can show a distant item through a copy, so neither is
  // cut short here.
  if (!pass.wholeFramePlanes && !pass.Wraps() && !pass.Near(rect)) {
    pass.DropSprite(sprite);
    return;
  }
  bool byRectangle = item.byRectangle;
  // A zone is recorded for the layer and is also stamped as a plain rectangle, whatever the item's
  // own setting.
  if (item.obstacleType == kObstacleZone) {
    AddLayerZone(pass.frame, pass.layerIndex, rect.left, rect.top, rect.right, rect.bottom);
    byRectangle = true;
  }
  // Stamping comes before the visibility test so that items just outside the window still collide:
  // with lastX at 639, an item starting at 700 is stamped but not shown.
  if (pass.Stamps(item.obstacleType) && pass.NearForStamp(rect)) StampItem(pass, item, pass.PlaneRect(rect), byRectangle);
  if (!pass.Visible(rect)) {
    pass.DropSprite(sprite);
    return;
  }
  if (!item.IsObject()) EnsureDefinitionResources(pass.application, *item.definition);
  // A hidden first layer stops here, with its shapes stamped and its existing sprites left as they
  // are.
  if (pass.masksOnly) return;
  if (pass.UsesSprites()) {
    ShowItemSprite(pass, item, rect, slot, indexInLayer);
  } else {
    DrawItemInWindow(pass, item, rect);
  }
}

}  // namespace

void RedrawLayerItems(LayerPass& pass) {
  const LayerItems items = ItemsOf(pass.frame, *pass.layer);
  for (std::int32_t i = 0; i < items.count; ++i) {
    const std::int32_t index = items.first + i;
    FrameInstance& instance = pass.frame.instances[index];
    const std::optional<BackdropItem> item = ReadBackdropItem(pass.application, &pass.header, pass.frame, index);
    // An item that cannot be read shows nothing, so the sprites of all four slots are given back.
    if (!item) {
      for (Sprite*& sprite : instance.sprites) pass.DropSprite(sprite);
      continue;
    }
    const RECT rect = item->WindowRect(pass.frame, pass.offset);
    const WrapCopies copies = CopiesOf(rect, pass.frame, *pass.layer);
    // Slot 0 is in every copy list, so the check begins at 1. An item that moves clear of the
    // right edge goes from copies 0 and 1 to copy 0 alone, and the sprite in slot 1 is dropped.
    for (std::int32_t slot = 1; slot < 4; ++slot) {
      if (!copies.Needs(slot)) pass.DropSprite(instance.sprites[slot]);
    }
    for (std::int32_t c = 0; c < copies.count; ++c) {
      const std::int32_t slot = copies.order[c];
      // The z-order is built from i, the position within the layer, not from the index into the
      // frame's instances.
      RedrawItemCopy(pass, *item, CopyRect(rect, slot, pass.frame), slot, i);
    }
  }
}

// DropSprite would not do here: RedrawLayers calls this before the walk sets layerIndex, so
// UsesSprites would answer for layer 0. The caller picks layers that use sprites, and deletion is
// always queued.
void DropLayerItemSprites(LayerPass& pass, FrameLayer& layer) {
  const LayerItems items = ItemsOf(pass.frame, layer);
  for (std::int32_t i = 0; i < items.count; ++i) {
    for (Sprite*& sprite : pass.frame.instances[items.first + i].sprites) {
      if (sprite) DeleteSpriteLater(pass.window, sprite);
      sprite = nullptr;
    }
  }
}

}  // namespace qvx::player
