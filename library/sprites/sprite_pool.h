// The memory a play window's sprites come from: one zero-filled block per
// window holding the pool's index of places, then the list heads, the
// sprite blocks with boundary tags and a terminating header, so that adding
// and deleting sprites never calls the heap.
//
// A pool comes only from NewSpritePool and goes only through
// FreeSpritePool: the index sits before the pool's head in the same block,
// so the head is not the start of an allocation and no other allocator
// or free may touch it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/sprites.h"

// The pool's head: the free list (in address order), then the display list,
// so that a block's state selects its list. The blocks follow it, then a
// block header of size 0.
struct SpritePool {
  Sprite* firstFree;
  Sprite* lastFree;
  Sprite* firstSprite;
  Sprite* lastSprite;
};
QVX_ASSERT_SIZE_I686(SpritePool, 16);

namespace qvx::lib {

inline constexpr std::uint32_t kSpriteBlockFree = 1;
inline constexpr std::uint32_t kSpriteBlockInUse = 2;
// The bytes of one sprite block, the record itself (192 on i686; the
// pointer-sized fields make it larger on 64-bit builds).
inline constexpr std::uint32_t kSpriteBlockBytes = sizeof(Sprite);
// A block header alone: the terminator, and the least a split-off rest
// must be able to hold beyond a sprite.
inline constexpr std::uint32_t kSpriteHeaderBytes = offsetof(Sprite, flags);

// A pool with room for `count` sprites, as one free block (none for 0); null
// when memory is short or the count cannot be held.
SpritePool* NewSpritePool(std::int32_t count);
// Frees the pool's sprites (FreeSprite), then the pool.
void FreeSpritePool(SpritePool*& pool);
// The bytes a pool for `count` sprites takes, 0 when too many.
std::size_t SpritePoolBytes(std::int32_t count);

// The first free block that holds a sprite, in use, appended to the display
// list and zeroed behind its header; null when none fits.
Sprite* AllocSprite(SpritePool* pool);
// Gives a block in use back to the free list, merged with free neighbours.
void FreeSpriteBlock(SpritePool* pool, Sprite* sprite);

}  // namespace qvx::lib
