// Where the sprites of a pool are, by cells of 32 x 32 pixels, so that the
// overlap lists are kept up to date without walking the whole display list
// at every change (which makes a frame of N moving sprites cost N * N).
//
// Each sprite is filed under the cells that the union of its current and
// pending rectangles covers, at every change of either (the current
// rectangle only ever shrinks to the pending one), so the cells a sprite is
// filed under always cover both its rectangles. A sprite covering more than
// nine cells is kept in a list that every search reads. The index sits in
// the pool's memory block, just before the pool's head; its slots are the
// pool's blocks (every block is a whole number of sprite blocks).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/sprites.h"

struct SpritePool;

namespace qvx::lib {

// Bytes of the index of a pool for `capacity` sprites, a multiple of 16.
std::size_t SpriteIndexBytes(std::int32_t capacity);
// Lays an empty index out over `memory` (zeroed, SpriteIndexBytes long),
// just before the pool that follows it.
void InitSpriteIndex(std::uint8_t* memory, std::int32_t capacity);
// The start of the pool's memory block: its index.
std::uint8_t* SpriteIndexMemory(SpritePool* pool);
// Files the sprite under the cells of `box` (an empty box: none).
void FileSprite(SpritePool* pool, const Sprite* sprite, const RECT& box);
void UnfileSprite(SpritePool* pool, const Sprite* sprite);

// Calls visit(sprite, context) for each sprite filed under the cells of
// `box` whose filed box (which holds both its rectangles) meets it, once
// each, the given sprite left out: a walk of the whole display list instead
// when the box covers many cells. The visit may change overlap lists and
// rebuild marks, not the display list or the index.
using NearbyVisit = void (*)(Sprite* sprite, void* context);
void ForEachNearbySprite(SpritePool* pool, const Sprite* sprite, const RECT& box, NearbyVisit visit, void* context);

}  // namespace qvx::lib
