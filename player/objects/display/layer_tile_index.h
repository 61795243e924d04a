// A large frame's backdrop items by 512 x 512 tiles, per layer that does
// not wrap, so that a collision test walks only the items near it. Built
// at the first test, freed with the frame's layers; objects are entered
// where they were then, run-time backdrops never.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/containers.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

// The index of one layer: per cell the items (absolute indexes into the
// frame's instances) entered there, and the frame rectangles of the
// layer's items, by which a walk passes over those far from what it tests
// (objects, which move, have none: they are always tested where they are).
struct LayerTileIndex {
  PointerArray cells;  // a PointerArray* per cell, null while empty
  std::int32_t first;  // the layer's items
  std::int32_t count;
  RECT* bounds;  // `count` rectangles; empty (right < left) for objects
};

namespace qvx::player {

inline constexpr std::int32_t kTileSize = 512;
// Frames of at most this many pixels both ways are walked whole.
inline constexpr std::int32_t kLargestUntiledSide = 1023;
// Frames that would need more tiles than this are walked whole too.
inline constexpr std::int64_t kMostTiles = 65536;

// The grid of a frame: a column and a row more on each side for what lies
// before the frame and beyond it.
struct TileGrid {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  // The cell of a coordinate: 0 before the frame, else v / 512 + 1 up to
  // the last.
  std::int32_t Column(std::int64_t x) const;
  std::int32_t Row(std::int64_t y) const;
  std::int32_t Cell(std::int32_t column, std::int32_t row) const { return row * columns + column; }
};
// Empty (0 x 0) for frames walked whole.
TileGrid TileGridOf(const FrameRecord& frame);

// The layer's index, built when missing; null for small or huge frames,
// wrapping layers, or when memory runs out.
LayerTileIndex* BuildLayerTileIndex(ApplicationRecord& application, RunHeader* header, FrameRecord& frame,
                                    std::int32_t layer);
// The items entered in a cell, null when none.
const PointerArray* TileItems(const LayerTileIndex& index, std::int32_t cell);
// Whether an item could meet the area (frame coordinates, corners
// included): false only for an item of the layer whose rectangle keeps
// away from it.
bool MayMeet(const LayerTileIndex& index, std::int32_t item, const RECT& area);
// Frees every cell and the index.
void FreeLayerTileIndex(FrameLayer& layer);

}  // namespace qvx::player
