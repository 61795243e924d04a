/*
 * Enters the colliding items of a layer into the lists of the grid cells their rectangles span,
 * and keeps the rectangles as a second, cheaper test. BuildLayerTileIndex makes the index on
 * demand, hangs it on the layer and hands back the same one until it is freed. A walk picks its
 * cells with the TileGrid, reads them with TileItems and drops far items with MayMeet. The
 * positions are read once, at the build, so the index is a snapshot.
 */
#include "objects/display/layer_tile_index.h"

#include <algorithm>
#include <optional>

#include "objects/display/backdrop_items.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/layer_geometry.h"
#include "qvx/memory.h"

namespace qvx::player {

namespace {

// Negative values need their own test because division truncates towards zero: -1 / 512 + 1 would
// give cell 1. With enough cells, 0 to 511 fall in cell 1 and 512 in cell 2; everything past the
// end shares the last cell.
std::int32_t CellOf(std::int64_t v, std::int32_t cells) {
  if (v < 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(v / kTileSize + 1, cells - 1));
}

// Whole tiles rounded up, plus the two outer cells: a side of 1024 gives 2 + 2 = 4. The sum is
// made in 64 bits so that a side near the 32-bit limit cannot overflow.
std::int64_t TilesAcross(std::int32_t side) { return (std::int64_t{side} + kTileSize - 1) / kTileSize + 2; }

// Makes the cell's list at its first item, so cells that nothing touches cost one null pointer.
// Null means that memory ran out.
PointerArray* CellArray(PointerArray& cells, std::int32_t cell) {
  auto* items = reinterpret_cast<PointerArray*>(PointerArray_Get(&cells, cell));
  if (items) return items;
  if (!AllocateBlock(1, items)) return nullptr;
  PointerArray_Init(items);
  PointerArray_Store(&cells, cell, reinterpret_cast<Word>(items));
  return items;
}

// In every cell from the one of its top-left corner to the one of its
// right and bottom edges.
bool EnterItem(PointerArray& cells, const TileGrid& grid, const RECT& rect, std::int32_t item) {
  // Both ends are included, so an item from x 500 to 600 is listed in columns 1 and 2. A walk over
  // several cells can therefore meet the same item more than once.
  for (std::int32_t row = grid.Row(rect.top); row <= grid.Row(rect.bottom); ++row) {
    for (std::int32_t column = grid.Column(rect.left); column <= grid.Column(rect.right); ++column) {
      PointerArray* items = CellArray(cells, grid.Cell(column, row));
      if (!items || PointerArray_Append(items, item) < 0) return false;
    }
  }
  return true;
}

}  // namespace

std::int32_t TileGrid::Column(std::int64_t x) const { return CellOf(x, columns); }
std::int32_t TileGrid::Row(std::int64_t y) const { return CellOf(y, rows); }

TileGrid TileGridOf(const FrameRecord& frame) {
  if (frame.width <= kLargestUntiledSide && frame.height <= kLargestUntiledSide) return {};
  const std::int64_t columns = TilesAcross(std::max(frame.width, 0));
  const std::int64_t rows = TilesAcross(std::max(frame.height, 0));
  // The product is checked in 64 bits before the sides are narrowed, which also keeps columns *
  // rows within 32 bits for the build.
  if (columns * rows > kMostTiles) return {};
  return {static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows)};
}

const PointerArray* TileItems(const LayerTileIndex& index, std::int32_t cell) {
  return reinterpret_cast<const PointerArray*>(PointerArray_Get(&index.cells, cell));
}

// Answers true whenever the index cannot rule the item out: outside the layer's range, or without
// a rectangle. The item's right and bottom edges are excluded but the area's are included, so an
// item from 0 to 32 misses an area starting at 32, while an item starting at 32 meets an area
// ending there.
bool MayMeet(const LayerTileIndex& index, std::int32_t item, const RECT& area) {
  const std::int32_t at = item - index.first;
  if (at < 0 || at >= index.count) return true;
  const RECT& rect = index.bounds[at];
  if (rect.right < rect.left) return true;
  return rect.left <= area.right && area.left < rect.right && rect.top <= area.bottom && area.top < rect.bottom;
}

LayerTileIndex* BuildLayerTileIndex(ApplicationRecord& application, RunHeader* header, FrameRecord& frame,
                                    std::int32_t layer) {
  FrameLayer* target = LayerAt(frame, layer);
  if (!target || LayerWraps(*target)) return nullptr;
  if (target->obstacleTiles) return target->obstacleTiles;
  const TileGrid grid = TileGridOf(frame);
  if (grid.columns == 0) return nullptr;
  LayerTileIndex* index = nullptr;
  if (!AllocateBlock(1, index)) return nullptr;
  PointerArray_Init(&index->cells);
  // Hung on the layer before it is filled, so that the failure paths below can release a
  // half-built index through FreeLayerTileIndex.
  target->obstacleTiles = index;
  const LayerItems items = ItemsOf(frame, *target);
  index->first = items.first;
  index->count = items.count;
  if (!PointerArray_Resize(&index->cells, grid.columns * grid.rows) ||
      (items.count > 0 && !AllocateBlock(static_cast<std::size_t>(items.count), index->bounds))) {
    FreeLayerTileIndex(*target);
    return nullptr;
  }
  for (std::int32_t i = 0; i < items.count; ++i) {
    RECT& bounds = index->bounds[i];
    // Set before any skip, so an item that is unreadable, does not collide or is an object keeps
    // an empty rectangle, which MayMeet never rules out.
    bounds = RECT{0, 0, -1, -1};
    const std::optional<BackdropItem> item = ReadBackdropItem(application, header, frame, items.first + i);
    if (!item || !Collides(item->obstacleType)) continue;
    const POINT position = item->FramePosition();
    const RECT rect{position.x, position.y, position.x + item->width, position.y + item->height};
    if (!item->IsObject()) bounds = rect;
    if (!EnterItem(index->cells, grid, rect, items.first + i)) {
      FreeLayerTileIndex(*target);
      return nullptr;
    }
  }
  return index;
}

// Goes from the inside out: each cell's list, then the array that holds the lists, then the
// rectangles, and last the index through which all of them are reached.
void FreeLayerTileIndex(FrameLayer& layer) {
  LayerTileIndex* index = layer.obstacleTiles;
  if (!index) return;
  for (std::int32_t i = 0; i < PointerArray_GetCount(&index->cells); ++i) {
    auto* items = reinterpret_cast<PointerArray*>(PointerArray_Get(&index->cells, i));
    if (!items) continue;
    PointerArray_Free(items);
    FreeBlock(items);
  }
  PointerArray_Free(&index->cells);
  FreeBlock(index->bounds);
  FreeBlock(layer.obstacleTiles);
}

}  // namespace qvx::player
