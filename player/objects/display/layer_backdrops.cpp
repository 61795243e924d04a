/*
 * Keeps the backdrops added to a frame's layers at run time: adding, merging, removing and
 * redrawing them. Each layer holds its records in a growing array whose order is the drawing
 * order, and a record owns its sprites, its physics body and its copy of an effect object. A
 * record can show up to four wrapped copies, with one sprite slot for each. Adding may make
 * sprites at once, while clearing and removing by point mark the layer so that a later redraw
 * brings the window up to date.
 */
#include "objects/display/layer_backdrops.h"

#include <algorithm>

#include "objects/display/collision_stamps.h"
#include "objects/display/effects.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "objects/display/layer_zones.h"
#include "objects/display/physics_backdrops.h"
#include "qvx/collision.h"
#include "qvx/collision_mask.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_images.h"
#include "runner/data/growable.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kBackdropGrowth = 16;
constexpr std::int32_t kLeastBackdropLimit = 300;
constexpr std::uint16_t kLowHalf = 0xFFFF;

FrameRecord* FrameOf(RunHeader& header) { return header.frame; }

void DeleteSprites(PlayWindow* window, BackdropRecord& record, bool now) {
  // The slots are emptied even without a window, so no pointer to a sprite is left in the record.
  for (Sprite*& sprite : record.sprites) {
    if (sprite && window) {
      if (now) {
        DeleteSprite(window, sprite);
      } else {
        DeleteSpriteLater(window, sprite);
      }
    }
    sprite = nullptr;
  }
}

// What a record holds besides its fields: its sprites (at once, or at the
// next erase pass), its physics body and its effect object.
void ReleaseRecord(RunHeader* header, PlayWindow* window, BackdropRecord& record, bool now) {
  DeleteSprites(window, record, now);
  // Without a run header the physics body cannot be taken out of the physics side; the record
  // merely forgets it.
  if (header) RemovePhysicsBackdrop(*header, record.physicsBody);
  record.physicsBody = 0;
  if (CEffectEx* effect = EffectOf(record)) DeleteEffect(effect);
  record.effect = 0;
}

void RequestLayerRedraw(RunHeader& header, FrameLayer& layer) {
  // Two marks are needed: one on the layer to say which is to be redrawn, one in the run header's
  // state to say that there are marked layers.
  layer.stored.flags |= kLayerRedrawRequest;
  header.state->redrawFlags |= kRedrawMarkedLayers;
}

// Room for one more record: the list is allocated in steps of 16, and a
// failed allocation is tried again once the heap is compacted.
bool HasRoom(FrameLayer& layer) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The capacity is not stored but derived from the count, rounded up to 16. A count of 16 gives
    // 16, a full list that has to grow; 17 gives 32. Allocating in other steps elsewhere would
    // break this.
    std::int32_t capacity = (layer.backdropCount + kBackdropGrowth - 1) / kBackdropGrowth * kBackdropGrowth;
    if (MakeRoom(layer.backdrops, layer.backdropCount, capacity, kBackdropGrowth)) return true;
    CompactMemory();
  }
  return false;
}

SIZE WindowSize(const ApplicationRecord& application, PlayWindow* window) {
  // The surface's real size comes first; the size in the application header stands in when there
  // is no window or surface.
  if (cSurfaceHandle* surface = window ? GetWindowSurface(window, 0) : nullptr)
    return {surface->GetWidth(), surface->GetHeight()};
  return {application.header.windowWidth, application.header.windowHeight};
}

Word InkParameterOf(const BackdropRecord& record) { return record.effect; }

// The sprites of a new record on a shown layer, as a rebuild would make
// them.
void MakeSprites(RunHeader& header, FrameLayer& layer, std::int32_t layerIndex, std::int32_t index,
                 BackdropRecord& record) {
  FrameRecord& frame = *header.frame;
  PlayWindow* window = header.framePlayWindow;
  const SIZE size = WindowSize(*header.application, window);
  const POINT offset = DisplayOffsetOf(frame, layer);
  const RECT rect = BackdropWindowRect(header.mediaApp, record, offset);
  const WrapCopies copies = CopiesOf(rect, frame, layer);
  for (std::int32_t c = 0; c < copies.count; ++c) {
    const std::int32_t slot = copies.order[c];
    const RECT copy = CopyRect(rect, slot, frame);
    // A copy slightly beyond the right or lower edge still registers its zone, as the near margin
    // is wider than the visible area tested below. Only copies that touch the window go on to get
    // a sprite.
    if (copy.left >= size.cx - 1 + kNearMarginX || copy.top >= size.cy - 1 + kNearMarginY) continue;
    if (record.obstacleType == kObstacleZone) AddLayerZone(frame, layerIndex, copy.left, copy.top, copy.right, copy.bottom);
    if (copy.left > size.cx - 1 || copy.top > size.cy - 1 || copy.right < 0 || copy.bottom < 0) continue;
    std::uint32_t flags = BackdropSpriteFlags(record.obstacleType);
    if (layer.stored.flags & kLayerSpritesNotErased) flags |= kSpriteNoSave;
    Sprite*& sprite = record.sprites[slot];
    // The order depends on the copy's slot and the record's index, the same formula as in
    // RedrawLayerBackdrops, so a sprite made here stacks as one made by a redraw.
    sprite = AddSprite(window, copy.left, copy.top, record.image, record.layer,
                       BackdropZOrder(slot, index) + kRunTimeBackdropZOrder, 0, flags, reinterpret_cast<Word>(&record));
    if (sprite) SetSpriteInk(window, sprite, record.inkEffect, InkParameterOf(record));
  }
}

// Brings an equal record to the top with the new collision and ink; false
// when the layer has none to merge with.
bool MergeBackdrop(RunHeader& header, FrameLayer& layer, const BackdropRecord& record) {
  BackdropRecord* end = layer.backdrops + layer.backdropCount;
  BackdropRecord* found = std::find_if(layer.backdrops, end, [&](const BackdropRecord& old) {
    // Equal means the same place, layer and image. An old record with any ink effect number in its
    // low half is never merged into.
    return old.x == record.x && old.y == record.y && old.layer == record.layer && old.image == record.image &&
           (old.inkEffect & kLowHalf) == 0;
  });
  if (found == end) return false;
  PlayWindow* window = header.framePlayWindow;
  if (found != end - 1) {
    for (Sprite* sprite : found->sprites) {
      if (sprite) MoveSpriteToFront(window, sprite);
    }
    // The match moves to the end and the others keep their order: A, F, B, C becomes A, B, C, F.
    // The sprites were moved to the front above so that both orders agree.
    std::rotate(found, found + 1, end);
    found = end - 1;
  }
  found->maskCollision = record.maskCollision;
  found->obstacleType = record.obstacleType;
  // With the same ink and effect value the sprites already look right, and the effect object stays
  // as it is.
  if (found->inkEffect == record.inkEffect && found->effect == record.effect) return true;
  if (CEffectEx* effect = EffectOf(*found)) DeleteEffect(effect);
  found->inkEffect = record.inkEffect;
  found->effect = record.effect;
  // The list keeps its own copy, as ReleaseRecord deletes whatever effect the record holds.
  if (CEffectEx* given = EffectOf(record)) found->effect = reinterpret_cast<Word>(CopyEffect(*given));
  for (Sprite* sprite : found->sprites) {
    if (sprite) SetSpriteInk(window, sprite, found->inkEffect, InkParameterOf(*found));
  }
  return true;
}

bool HitsRecord(MediaApp* mediaApp, const BackdropRecord& record, const RECT& rect, std::int32_t x, std::int32_t y,
                bool fine) {
  // The right and bottom edges are outside. A coarse test, or a record that does not collide by
  // mask, is decided by the rectangle alone.
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return false;
  if (!fine || !record.maskCollision) return true;
  const CollisionMask* mask = GetImageMask(mediaApp, record.image, 0);
  // The point is made relative to the copy: x 105 in a copy starting at 100 tests column 5. An
  // image without a mask counts as not hit.
  return mask && TestMaskBit(mask->Bits(), x - rect.left, y - rect.top, mask->width, mask->height);
}

}  // namespace

std::int32_t LayerBackdropLimit(const FrameRecord& frame) {
  // The frame's own maximum counts only above 300: 100 objects still allow 300 backdrops, 1000
  // allow 1000.
  return std::max<std::int32_t>(frame.maximumObjects, kLeastBackdropLimit);
}

SIZE BackdropImageSize(MediaApp* mediaApp, std::int32_t image) {
  ImageInfo info{};
  // An unknown image counts as 1 by 1, so rectangles made from the size are not empty.
  if (!GetImageInfo(mediaApp, image, &info)) return {1, 1};
  return {info.width, info.height};
}

RECT BackdropWindowRect(MediaApp* mediaApp, const BackdropRecord& record, POINT offset) {
  const SIZE size = BackdropImageSize(mediaApp, record.image);
  // Frame coordinates become window coordinates: x 500 with an offset of 200 and an image 32 wide
  // covers 300 to 332.
  const std::int32_t left = record.x - offset.x;
  const std::int32_t top = record.y - offset.y;
  return {left, top, left + size.cx, top + size.cy};
}

void AddLayerBackdrop(RunHeader& header, const BackdropRecord& record) {
  FrameRecord* frame = FrameOf(header);
  FrameLayer* layer = frame ? LayerAt(*frame, record.layer) : nullptr;
  if (!layer) return;
  // Merging is tried before the limit, so a full layer still accepts a backdrop that matches one
  // it has.
  if (layer->backdropCount > 0 && MergeBackdrop(header, *layer, record)) return;
  if (layer->backdropCount >= LayerBackdropLimit(*frame) || !HasRoom(*layer)) return;
  const std::int32_t index = layer->backdropCount++;
  BackdropRecord& added = layer->backdrops[index];
  added = record;
  // The fields were copied from the caller's record, whose sprites do not belong to this entry.
  for (Sprite*& sprite : added.sprites) sprite = nullptr;
  added.physicsBody = RegisterPhysicsBackdrop(header, record.x, record.y, record.image, record.obstacleType);
  if (CEffectEx* given = EffectOf(record)) added.effect = reinterpret_cast<Word>(CopyEffect(*given));
  const bool driver = DisplayUsesDriver();
  // Layer 0 gets sprites only with a display driver. Its backdrops are otherwise left to the
  // redraw, which can draw images straight into the window.
  if (record.layer == 0 && !driver) return;
  if (LayerIsVisible(*layer)) MakeSprites(header, *layer, record.layer, index, added);
}

void ClearLayerBackdrops(RunHeader& header, std::int32_t layer) {
  FrameRecord* frame = FrameOf(header);
  FrameLayer* target = frame ? LayerAt(*frame, layer) : nullptr;
  if (!target) return;
  // Sprites are deleted at the next erase pass and not at once, unlike in FreeLayerBackdrops.
  for (std::int32_t i = 0; i < target->backdropCount; ++i)
    ReleaseRecord(&header, header.framePlayWindow, target->backdrops[i], false);
  FreeBlock(target->backdrops);
  target->backdropCount = 0;
  RequestLayerRedraw(header, *target);
}

// Removes the records of which at least one wrapped copy lies under the point, given in window
// coordinates. With `fine`, records that collide by mask are tested by pixel.
void RemoveBackdropsAtPoint(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool fine) {
  FrameRecord* frame = FrameOf(header);
  FrameLayer* target = frame ? LayerAt(*frame, layer) : nullptr;
  if (!target) return;
  const POINT offset = DisplayOffsetOf(*frame, *target);
  bool removed = false;
  for (std::int32_t i = 0; i < target->backdropCount;) {
    BackdropRecord& record = target->backdrops[i];
    const RECT rect = BackdropWindowRect(header.mediaApp, record, offset);
    const WrapCopies copies = CopiesOf(rect, *frame, *target);
    bool hit = false;
    for (std::int32_t c = 0; c < copies.count && !hit; ++c) {
      hit = HitsRecord(header.mediaApp, record, CopyRect(rect, copies.order[c], *frame), x, y, fine);
    }
    if (!hit) {
      // The index advances only past a record that stays. After a removal the next record has
      // moved into position i and still has to be tested.
      ++i;
      continue;
    }
    ReleaseRecord(&header, header.framePlayWindow, record, false);
    // Closes the gap and keeps the order of the rest, since a record's index goes into its
    // sprites' stacking order.
    std::copy(target->backdrops + i + 1, target->backdrops + target->backdropCount, target->backdrops + i);
    --target->backdropCount;
    removed = true;
  }
  if (removed) RequestLayerRedraw(header, *target);
}

void FreeLayerBackdrops(RunHeader* header, PlayWindow* window, FrameLayer& layer) {
  // Meant for dropping the whole layer: sprites go at once and no redraw is requested. Both the
  // header and the window may be null.
  for (std::int32_t i = 0; i < layer.backdropCount; ++i) ReleaseRecord(header, window, layer.backdrops[i], true);
  FreeBlock(layer.backdrops);
  layer.backdropCount = 0;
}

void RedrawLayerBackdrops(LayerPass& pass) {
  FrameLayer& layer = *pass.layer;
  if (layer.backdropCount <= 0) return;
  // A layer 0 that is not shown is still walked, because its backdrops have collision to stamp
  // even when nothing is drawn.
  bool masksOnly = pass.masksOnly || (pass.layerIndex == 0 && !(layer.stored.flags & kLayerShown));
  if (layer.stored.flags & kLayerHideRequest) {
    if (pass.UsesSprites()) {
      for (std::int32_t i = 0; i < layer.backdropCount; ++i)
        DeleteSprites(pass.window, layer.backdrops[i], pass.flags & kRedrawDeleteSpritesNow);
    }
    // Hiding ends the work for upper layers once their sprites are gone. Layer 0 goes on for its
    // collision alone.
    if (pass.layerIndex != 0) return;
    masksOnly = true;
  }
  MediaApp* mediaApp = pass.application.mediaApp;
  for (std::int32_t i = 0; i < layer.backdropCount; ++i) {
    BackdropRecord& record = layer.backdrops[i];
    const RECT rect = BackdropWindowRect(mediaApp, record, pass.offset);
    const WrapCopies copies = CopiesOf(rect, pass.frame, layer);
    for (std::int32_t slot = 1; slot < 4; ++slot) {
      // Scrolling can end the need for a wrapped copy, so its old sprite is dropped before the
      // remaining copies are placed.
      if (!copies.Needs(slot)) pass.DropSprite(record.sprites[slot]);
    }
    for (std::int32_t c = 0; c < copies.count; ++c) {
      const std::int32_t slot = copies.order[c];
      Sprite*& sprite = record.sprites[slot];
      const RECT copy = CopyRect(rect, slot, pass.frame);
      // Far copies are skipped only when the planes cover just the window and the frame does not
      // wrap; otherwise they may still have to be stamped.
      if (!pass.wholeFramePlanes && !pass.Wraps() && !pass.Near(copy)) {
        pass.DropSprite(sprite);
        continue;
      }
      bool byRectangle = record.maskCollision == 0;
      if (record.obstacleType == kObstacleZone) {
        AddLayerZone(pass.frame, pass.layerIndex, copy.left, copy.top, copy.right, copy.bottom);
        // A zone is stamped as its full rectangle, even if the record asks for mask collision.
        byRectangle = true;
      }
      // Stamping comes before the visibility test, so a copy just outside the window still takes
      // part in collisions.
      if (pass.Stamps(record.obstacleType) && pass.NearForStamp(copy)) {
        const RECT plane = pass.PlaneRect(copy);
        StampCollision(
            pass.window, plane, record.obstacleType, byRectangle, pass.planesClean,
            [&](std::uint32_t value) { StampImageInPlayfield(pass.window, record.image, plane.left, plane.top, value); },
            [&]() { StampImagePlatformTop(pass.window, record.image, plane.left, plane.top); });
      }
      if (!pass.Visible(copy)) {
        pass.DropSprite(sprite);
        continue;
      }
      if (!pass.UsesSprites()) {
        if (!masksOnly)
          DrawImageInWindowInk(pass.window, record.image, copy.left, copy.top, 0, record.inkEffect, InkParameterOf(record));
        continue;
      }
      // A hidden layer 0 has done its stamping by now and must not get a sprite.
      if (pass.layerIndex == 0 && masksOnly) continue;
      // An existing sprite is only moved and given its image. Its flags, order and ink stay as
      // they were when it was made.
      if (sprite) {
        MoveSprite(pass.window, sprite, copy.left, copy.top, record.image);
        continue;
      }
      std::uint32_t flags = BackdropSpriteFlags(record.obstacleType);
      if (layer.stored.flags & kLayerSpritesNotErased) flags |= kSpriteNoSave;
      sprite = AddSprite(pass.window, copy.left, copy.top, record.image, record.layer,
                         BackdropZOrder(slot, i) + kRunTimeBackdropZOrder, 0, flags, reinterpret_cast<Word>(&record));
      if (sprite) SetSpriteInk(pass.window, sprite, record.inkEffect, InkParameterOf(record));
    }
  }
}

}  // namespace qvx::player
