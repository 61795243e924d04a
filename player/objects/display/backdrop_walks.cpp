/*
 * Finds out whether a point, a rectangle or a sprite's shape meets a colliding backdrop by going
 * through the backdrops themselves. The entry functions supply a test, WalkLayers or the sprite
 * picks the layer, and WalkLayer hands the test one candidate per displayed copy, stopping at the
 * first that answers true. A test compares rectangles before it asks MaskOf for a mask. For a
 * sprite, ShapeOf works out beforehand the box it covers when turned, scaled or cut to its lowest
 * rows.
 */
#include "objects/display/backdrop_walks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "objects/display/backdrop_items.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_tile_index.h"
#include "qvx/collision.h"
#include "qvx/images.h"
#include "qvx/surface_implementation.h"
#include "runner/definitions/object_definitions.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kSpriteMaskFlags = 0x1000;

// One copy of an item or a run-time backdrop that may collide.
struct Candidate {
  // Either the item or the record is set and the other stays null. The item is a local of the
  // walk, so a test must not keep the pointer.
  const BackdropItem* item = nullptr;
  const BackdropRecord* record = nullptr;
  RECT rect{};
  bool byRectangle = false;
  bool platform = false;
};

// The candidate's mask, or null; `collides` tells whether a candidate
// without one counts as solid (an object whose extension has no mask
// routine, a frame item that has lost its mask).
const CollisionMask* MaskOf(ApplicationRecord& application, const Candidate& candidate, bool& solidWithout) {
  if (candidate.record) {
    // A run-time backdrop whose image yields no mask does not stop a mask test, unlike an item in
    // the same state.
    solidWithout = false;
    return GetImageMask(application.mediaApp, candidate.record->image, candidate.platform ? kImageMaskPlatform : 0);
  }
  solidWithout = true;
  const BackdropItem& item = *candidate.item;
  // Comes before the mask is asked for, so that the definition's resources are in place by then.
  if (!item.IsObject()) EnsureDefinitionResources(application, *item.definition);
  return item.Mask(application, candidate.platform);
}

// Walks the layer's candidates near `area` (window coordinates, corners
// included) until `test` answers true.
template <typename Test>
bool WalkLayer(RunHeader& header, std::int32_t layerIndex, const RECT& area, bool platforms, Test test) {
  // Header pointers and the layer index are not checked here; the callers have done so.
  ApplicationRecord& application = *header.application;
  FrameRecord& frame = *header.frame;
  FrameLayer& layer = frame.layers[layerIndex];
  const POINT offset = DisplayOffsetOf(frame, layer);

  // A wrapping layer may show a backdrop at several places. The candidate is taken by value and
  // gets the rectangle of one copy at a time, while `rect` stays the base position.
  auto tryCopies = [&](Candidate candidate, const RECT& rect) {
    const WrapCopies copies = CopiesOf(rect, frame, layer);
    for (std::int32_t c = 0; c < copies.count; ++c) {
      candidate.rect = CopyRect(rect, copies.order[c], frame);
      if (test(candidate)) return true;
    }
    return false;
  };
  auto tryItem = [&](std::int32_t index) {
    const std::optional<BackdropItem> item = ReadBackdropItem(application, &header, frame, index);
    if (!item || !Collides(item->obstacleType)) return false;
    const bool platform = item->obstacleType == kObstaclePlatform;
    // Platforms are dropped before any rectangle or mask work when the caller does not count them.
    if (platform && !platforms) return false;
    return tryCopies(Candidate{&*item, nullptr, {}, item->byRectangle, platform}, item->WindowRect(frame, offset));
  };

  // A wrapping layer is walked without the index, and so is a layer for which none was built: both
  // take the plain item list below.
  const LayerTileIndex* index =
      LayerWraps(layer) ? nullptr : BuildLayerTileIndex(application, &header, frame, layerIndex);
  if (index) {
    const TileGrid grid = TileGridOf(frame);
    // The tile grid is in frame coordinates, so the display offset is added back: a window x of 10
    // with an offset of 300 looks up frame x 310.
    const RECT inFrame{area.left + offset.x, area.top + offset.y, area.right + offset.x, area.bottom + offset.y};
    for (std::int32_t row = grid.Row(inFrame.top); row <= grid.Row(inFrame.bottom); ++row) {
      for (std::int32_t column = grid.Column(inFrame.left); column <= grid.Column(inFrame.right); ++column) {
        const PointerArray* items = TileItems(*index, grid.Cell(column, row));
        for (std::int32_t i = 0; items && i < items->count; ++i) {
          const auto item = static_cast<std::int32_t>(items->items[i]);
          // MayMeet sorts items out by the index alone, before tryItem has to read them.
          if (MayMeet(*index, item, inFrame) && tryItem(item)) return true;
        }
      }
    }
  } else {
    const LayerItems items = ItemsOf(frame, layer);
    for (std::int32_t i = items.first; i < items.first + items.count; ++i) {
      if (tryItem(i)) return true;
    }
  }
  // Run-time backdrops are in neither the index nor the item list, so they are gone through one by
  // one on both paths.
  for (std::int32_t i = 0; i < layer.backdropCount; ++i) {
    const BackdropRecord& record = layer.backdrops[i];
    if (!Collides(record.obstacleType)) continue;
    const bool platform = record.obstacleType == kObstaclePlatform;
    if (platform && !platforms) continue;
    if (tryCopies(Candidate{nullptr, &record, {}, record.maskCollision == 0, platform},
                  BackdropWindowRect(header.mediaApp, record, offset))) {
      return true;
    }
  }
  return false;
}

// Layer -1: every layer after the first; otherwise the one given.
template <typename Walk>
bool WalkLayers(RunHeader& header, std::int32_t layer, Walk walk) {
  if (!header.frame || !header.application || !header.frame->layers) return false;
  const std::int32_t count = header.frame->layerCount;
  if (layer >= count) return false;
  // With 4 layers, -1 walks layers 1 to 3; with a single layer the range is empty and the answer
  // is false.
  const std::int32_t first = layer < 0 ? 1 : layer;
  const std::int32_t last = layer < 0 ? count - 1 : layer;
  for (std::int32_t i = first; i <= last; ++i) {
    if (walk(i)) return true;
  }
  return false;
}

// Cuts towards zero: 7.5 gives 7 and -7.5 gives -7.
std::int32_t Truncated(float value) { return static_cast<std::int32_t>(value); }

// What the probed sprite covers: its hot spot, size and mask.
struct ProbeShape {
  std::int32_t hotX = 0, hotY = 0, width = 0, height = 0;
  bool scaled = false, rotated = false;
  RECT box{};       // window coordinates
  std::int32_t top = 0;  // of the scaled box before the row limit
};

std::optional<ProbeShape> ShapeOf(RunHeader& header, const MaskProbe& probe) {
  ProbeShape shape;
  const Sprite& sprite = *probe.sprite;
  shape.hotX = sprite.current.hotSpotX;
  shape.hotY = sprite.current.hotSpotY;
  shape.width = sprite.current.width;
  shape.height = sprite.current.height;
  ImageInfo info{};
  // The sprite's current size and hot spot stand unless the probe names an image whose data can be
  // read. An owner-drawn sprite keeps its own.
  if (probe.image && !(sprite.flags & kSpriteOwnerDrawn) && GetImageInfo(header.mediaApp, probe.image, &info)) {
    shape.width = info.width;
    shape.height = info.height;
    // Such a sprite is placed by its top-left corner, so the probe position is that corner and the
    // hot spot counts as 0.
    const bool cornerPlaced = sprite.flags & kSpriteNoImageHotSpot;
    shape.hotX = cornerPlaced ? 0 : info.hotSpotX;
    shape.hotY = cornerPlaced ? 0 : info.hotSpotY;
  }
  shape.scaled = probe.scaleX != 1.0f || probe.scaleY != 1.0f;
  shape.rotated = probe.angle != 0.0f;
  RECT& box = shape.box;
  if (!shape.scaled) {
    box = {probe.x - shape.hotX, probe.y - shape.hotY, 0, 0};
    box.right = box.left + shape.width;
    box.bottom = box.top + shape.height;
  } else {
    // At scale 0 the sprite covers nothing, and the caller answers false. It also keeps the later
    // division by scaleY away from zero.
    if (probe.scaleX == 0.0f || probe.scaleY == 0.0f) return std::nullopt;
    // Hot spot and size are cut separately: at x 100, hot spot 5, width 15 and scale 1.5, left is
    // 100 - 7 = 93 and right is 93 + 22 = 115.
    box.left = probe.x - Truncated(shape.hotX * probe.scaleX);
    box.top = probe.y - Truncated(shape.hotY * probe.scaleY);
    box.right = box.left + Truncated(shape.width * probe.scaleX);
    box.bottom = box.top + Truncated(shape.height * probe.scaleY);
  }
  // Kept before the row limit moves box.top, because MasksMeet adds the skipped rows itself and
  // would otherwise count them twice.
  shape.top = box.top;
  if (shape.rotated) {
    // The rectangle is turned from the origin with the hot spot relative to it. The new hot spot
    // then places the enlarged box so that the probe position stays the fixed point.
    RECT turned{0, 0, box.right - box.left, box.bottom - box.top};
    POINT hot{probe.x - box.left, probe.y - box.top};
    ComputeRotatedRect(&turned, &hot, nullptr, probe.angle);
    box = {probe.x - hot.x, probe.y - hot.y, probe.x - hot.x + turned.right, probe.y - hot.y + turned.bottom};
  }
  // Raises the top so that the lowest rows remain: a box from 100 to 132 with a limit of 4 becomes
  // 128 to 132. A limit as high as the box or higher changes nothing.
  if (probe.bottomRows > 0 && box.top + probe.bottomRows < box.bottom) box.top = box.bottom - probe.bottomRows;
  return shape;
}

// Works with the untruncated scaled sizes, unlike the whole-pixel box of ShapeOf.
TransformedRect SpriteTransform(const MaskProbe& probe, const ProbeShape& shape) {
  return {static_cast<double>(probe.x), static_cast<double>(probe.y), shape.hotX * static_cast<double>(probe.scaleX),
          shape.hotY * static_cast<double>(probe.scaleY), shape.width * static_cast<double>(probe.scaleX),
          shape.height * static_cast<double>(probe.scaleY), probe.angle};
}

// The box around a turned sprite also takes in corners that the sprite does not reach. This
// compares the turned rectangle itself with the item's upright one.
bool TurnedRectsMeet(const RECT& item, const MaskProbe& probe, const ProbeShape& shape) {
  const TransformedRect a{static_cast<double>(item.left), static_cast<double>(item.top), 0, 0,
                          static_cast<double>(item.right - item.left), static_cast<double>(item.bottom - item.top), 0};
  const TransformedRect b = SpriteTransform(probe, shape);
  RECT bounds{};
  return IntersectRotatedRects(&bounds, nullptr, &a, &b) != 0;
}

// Both masks: the item's at its place, the sprite's as it is shown.
bool MasksMeet(const CollisionMask& item, const RECT& rect, const CollisionMask& sprite, const MaskProbe& probe,
               const ProbeShape& shape) {
  const std::uint8_t* itemBits = item.Bits();
  // The turned tests take the row limit as an argument, so they get the whole sprite mask; the
  // upright ones below get a mask already cut.
  if (shape.rotated) {
    if (shape.scaled) {
      return TestMasksOverlapTransformed(itemBits, sprite.Bits(), rect.left, rect.top, item.width, item.height,
                                         probe.x, probe.y, shape.hotX, shape.hotY, sprite.width, sprite.height,
                                         probe.scaleX, probe.scaleY, probe.angle, probe.bottomRows);
    }
    return TestMasksOverlapRotated(itemBits, sprite.Bits(), rect.left, rect.top, item.width, item.height, probe.x,
                                   probe.y, shape.hotX, shape.hotY, sprite.width, sprite.height, probe.angle,
                                   probe.bottomRows);
  }
  // Only the sprite mask's lowest rows count under a row limit.
  std::int32_t rows = sprite.height;
  if (probe.bottomRows > 0) {
    // The limit counts displayed rows, so it is divided by the scale to get mask rows. With a
    // 32-row mask, a limit of 4 and scale 2, rows is 2 and skipped is 30; unscaled, they are 4 and
    // 28.
    rows = shape.scaled ? std::min(Truncated(probe.bottomRows / probe.scaleY), sprite.height)
                        : std::min(probe.bottomRows, sprite.height);
  }
  const std::int32_t skipped = sprite.height - rows;
  // Moves the start of the mask past the skipped rows. The position passed below must go down by
  // the same amount, times the scale where there is one, or the mask would be tested too high.
  const std::uint8_t* spriteBits = sprite.Bits() + static_cast<std::size_t>(skipped) * sprite.rowBytes;
  if (shape.scaled) {
    return TestMasksOverlapScaled(itemBits, spriteBits, rect.left, rect.top, item.width, item.height, shape.box.left,
                                  shape.top + Truncated(skipped * probe.scaleY), sprite.width, rows, probe.scaleX,
                                  probe.scaleY);
  }
  return TestMasksOverlap(itemBits, spriteBits, rect.left, rect.top, item.width, item.height, probe.x - shape.hotX,
                          probe.y - shape.hotY + skipped, sprite.width, rows);
}

}  // namespace

bool IsPointOnBackdropObstacle(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool platforms) {
  return WalkLayers(header, layer, [&](std::int32_t index) {
    // Corners are included in the walked area, so a rectangle with equal corners stands for one
    // pixel.
    return WalkLayer(header, index, RECT{x, y, x, y}, platforms, [&](const Candidate& candidate) {
      const RECT& r = candidate.rect;
      if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
      if (candidate.byRectangle) return true;
      bool solidWithout = false;
      const CollisionMask* mask = MaskOf(*header.application, candidate, solidWithout);
      if (!mask) return solidWithout;
      return TestMaskBit(mask->Bits(), x - r.left, y - r.top, mask->width, mask->height) != 0;
    });
  });
}

bool IsRectOnBackdropObstacle(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t layer, bool platforms) {
  // The walk wants the last pixel inside: x 10 and width 5 end at 14. The overlap test below uses
  // the exclusive end, 15.
  const RECT area{x, y, x + width - 1, y + height - 1};
  return WalkLayers(header, layer, [&](std::int32_t index) {
    return WalkLayer(header, index, area, platforms, [&](const Candidate& candidate) {
      const RECT& r = candidate.rect;
      if (!(r.left < x + width && r.top < y + height && x < r.right && y < r.bottom)) return false;
      if (candidate.byRectangle) return true;
      bool solidWithout = false;
      const CollisionMask* mask = MaskOf(*header.application, candidate, solidWithout);
      if (!mask) return solidWithout;
      // The rectangle is passed relative to the mask's corner and may start at a negative place,
      // as when x is 10 and r.left is 14.
      return TestMaskRect(mask->Bits(), mask->width, mask->height, x - r.left, y - r.top, width, height) != 0;
    });
  });
}

// Gathers the sprite's box once, then settles each candidate by the finest shapes at hand: mask
// against mask, mask against box, or box against box.
bool IsMaskOnBackdropObstacle(RunHeader& header, const MaskProbe& probe, bool platforms) {
  if (!probe.sprite || !header.frame || !header.application) return false;
  PlayWindow* window = header.framePlayWindow;
  const std::int32_t layer = GetSpriteLayer(window, probe.sprite);
  if (layer < 0 || layer >= header.frame->layerCount) return false;
  const std::optional<ProbeShape> shape = ShapeOf(header, probe);
  if (!shape) return false;
  const RECT& box = shape->box;
  const CollisionMask* spriteMask = nullptr;
  // A sprite that collides by its rectangle counts as already fetched, so its mask stays null. For
  // others the mask is asked for at the first candidate that needs it and then kept, even if null.
  bool spriteMaskFetched = (probe.sprite->flags & kSpriteRectCollision) != 0;
  auto sprite = [&]() {
    if (!spriteMaskFetched) spriteMask = GetSpriteMask(window, probe.sprite, probe.image, kSpriteMaskFlags);
    spriteMaskFetched = true;
    return spriteMask;
  };
  return WalkLayer(header, layer, box, platforms, [&](const Candidate& candidate) {
    const RECT& r = candidate.rect;
    if (!(r.left < box.right && r.top < box.bottom && box.left < r.right && box.top < r.bottom)) return false;
    bool solidWithout = false;
    const CollisionMask* itemMask = candidate.byRectangle ? nullptr : MaskOf(*header.application, candidate, solidWithout);
    // A candidate without a mask is dropped here unless it counts as solid; a solid one goes on as
    // a full rectangle.
    if (!candidate.byRectangle && !itemMask && !solidWithout) return false;
    const CollisionMask* own = sprite();
    if (itemMask && own) return MasksMeet(*itemMask, r, *own, probe, *shape);
    if (itemMask) {
      // The sprite has no mask of its own, so its box is tested against the item's mask, after the
      // turned outline has ruled out hits in the box's empty corners.
      if (shape->rotated && !TurnedRectsMeet(r, probe, *shape)) return false;
      return TestMaskRect(itemMask->Bits(), itemMask->width, itemMask->height, box.left - r.left, box.top - r.top,
                          box.right - box.left, box.bottom - box.top) != 0;
    }
    if (shape->rotated && !TurnedRectsMeet(r, probe, *shape)) return false;
    if (!own) return true;
    // From here the item is a full rectangle. Its overlap with the box is tested against the
    // sprite's mask, and since the box is already cut, the row limit holds here too.
    const RECT meet{std::max(r.left, box.left), std::max(r.top, box.top), std::min(r.right, box.right),
                    std::min(r.bottom, box.bottom)};
    if (shape->rotated || shape->scaled) return TestRectAgainstTransformedMask(&meet, own, probe.x, probe.y, probe.scaleX,
                                                                            probe.scaleY, probe.angle) != 0;
    // Makes the overlap relative to the uncut mask. With y 100, hot spot 0, 32 rows and a limit of
    // 4, the box starts at 128, so an item from 120 down is tested from mask row 28.
    const std::int32_t left = probe.x - shape->hotX;
    const std::int32_t top = probe.y - shape->hotY;
    return TestMaskRect(own->Bits(), own->width, own->height, meet.left - left, meet.top - top,
                        meet.right - meet.left, meet.bottom - meet.top) != 0;
  });
}

}  // namespace qvx::player
