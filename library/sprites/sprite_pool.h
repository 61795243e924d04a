// The memory a play window's sprites come from: one zero-filled block per
// window holding the list heads, the sprite blocks with boundary tags and a
// terminating header, so that adding and deleting sprites never calls the
// heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"

// The head of every block of the pool.
struct SpriteBlockHeader {
  std::uint32_t size;          // bytes of the block; 0 for the terminator
  std::uint32_t previousSize;  // bytes of the block before it in memory; 0 for the first
  std::uint32_t state;         // kSpriteBlockFree or kSpriteBlockInUse
  SpriteBlockHeader* previous;  // in the free list or the display list, by the state
  SpriteBlockHeader* next;
};
QVX_ASSERT_SIZE_I686(SpriteBlockHeader, 20);

// The pool's head: the free list (in address order), then the display list,
// so that a block's state selects its list. The blocks follow it.
struct SpritePool {
  SpriteBlockHeader* firstFree;
  SpriteBlockHeader* lastFree;
  SpriteBlockHeader* firstSprite;
  SpriteBlockHeader* lastSprite;
};
QVX_ASSERT_SIZE_I686(SpritePool, 16);

namespace qvx::lib {

inline constexpr std::uint32_t kSpriteBlockFree = 1;
inline constexpr std::uint32_t kSpriteBlockInUse = 2;
// The bytes of one sprite block: the sprite record, its header included.
// The pointer-sized fields of the record make it larger on 64-bit builds.
inline constexpr std::uint32_t kSpriteBlockBytes = sizeof(void*) == 4 ? 192 : 256;

// A pool with room for `count` sprites, as one free block (none for 0); null
// when memory is short or the count cannot be held.
SpritePool* NewSpritePool(std::int32_t count);
void FreeSpritePool(SpritePool*& pool);
// The bytes a pool for `count` sprites takes, 0 when too many.
std::size_t SpritePoolBytes(std::int32_t count);

}  // namespace qvx::lib
