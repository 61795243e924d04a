/*
 * Carves sprite blocks out of one allocation and takes them back, keeping the free list in address
 * order and merging free neighbours. Each header holds its block's size and the size of the block
 * before it, so both neighbours are found by arithmetic. The previous and next links serve the
 * free list or the display list according to the block's state, so a block leaves one before it
 * joins the other. A change of size must also be written into the header of the block behind.
 */
#include "sprites/sprite_pool.h"

#include <cstring>
#include <limits>

#include "qvx/memory.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_lifetime.h"
#include "sprites/sprite_list.h"

namespace qvx::lib {

namespace {

Sprite* BlockAt(Sprite* block, std::int64_t offset) {
  return reinterpret_cast<Sprite*>(reinterpret_cast<std::uint8_t*>(block) + offset);
}
Sprite* BlockBehind(Sprite* block) { return BlockAt(block, block->blockSize); }
// The first block has a previous size of 0, which ends any walk backwards.
Sprite* BlockBefore(Sprite* block) {
  return block->previousBlockSize ? BlockAt(block, -std::int64_t{block->previousBlockSize}) : nullptr;
}
// The size test keeps the terminator out, so no merge runs past the end of the pool.
bool IsFree(const Sprite* block) { return block->blockSize != 0 && block->blockState == kSpriteBlockFree; }

// `replacement` takes `block`'s place in the free list.
void ReplaceInFreeList(SpritePool* pool, Sprite* block, Sprite* replacement) {
  replacement->previous = block->previous;
  replacement->next = block->next;
  (block->previous ? block->previous->next : pool->firstFree) = replacement;
  (block->next ? block->next->previous : pool->lastFree) = replacement;
}

void UnlinkFree(SpritePool* pool, Sprite* block) {
  (block->previous ? block->previous->next : pool->firstFree) = block->next;
  (block->next ? block->next->previous : pool->lastFree) = block->previous;
}

// Inserts `block` after `before` (at the head when null).
void LinkFreeAfter(SpritePool* pool, Sprite* block, Sprite* before) {
  Sprite* after = before ? before->next : pool->firstFree;
  block->previous = before;
  block->next = after;
  (before ? before->next : pool->firstFree) = block;
  (after ? after->previous : pool->lastFree) = block;
}

}  // namespace

std::size_t SpritePoolBytes(std::int32_t count) {
  // Block sizes are 32-bit fields: the blocks must fit one.
  constexpr std::int64_t kMostBytes = std::numeric_limits<std::int32_t>::max();
  // The product is taken in 64 bits so that it cannot wrap. With 192-byte blocks the largest count
  // accepted is 11184810.
  if (count < 0 || std::int64_t{count} * kSpriteBlockBytes > kMostBytes) return 0;
  return sizeof(SpritePool) + std::size_t(count) * kSpriteBlockBytes + kSpriteHeaderBytes;
}

SpritePool* NewSpritePool(std::int32_t count) {
  const std::size_t bytes = SpritePoolBytes(count);
  // The pool's index of places comes first in the same block.
  const std::size_t indexBytes = SpriteIndexBytes(count);
  std::uint8_t* block = nullptr;
  if (bytes == 0 || !AllocateBlock(indexBytes + bytes, block)) return nullptr;
  InitSpriteIndex(block, count);
  auto* pool = reinterpret_cast<SpritePool*>(block + indexBytes);
  if (count > 0) {
    // One free block spans the whole pool; its links and previous size are already zero from the
    // allocation.
    auto* free = reinterpret_cast<Sprite*>(pool + 1);
    free->blockSize = static_cast<std::uint32_t>(count) * kSpriteBlockBytes;
    free->blockState = kSpriteBlockFree;
    pool->firstFree = pool->lastFree = free;
  }
  // The terminator behind the blocks stays zero.
  return pool;
}

void FreeSpritePool(SpritePool*& pool) {
  if (!pool) return;
  FreeAllSprites(pool);
  // The allocation starts at the index, not at the pool's head, so that address is what must be
  // freed.
  std::uint8_t* block = SpriteIndexMemory(pool);
  FreeBlock(block);
  pool = nullptr;
}

Sprite* AllocSprite(SpritePool* pool) {
  Sprite* block = pool ? pool->firstFree : nullptr;
  while (block && block->blockSize < kSpriteBlockBytes) block = block->next;
  if (!block) return nullptr;
  // On i686 a free block of 576 bytes is split into 192 for the sprite and a rest of 384, while
  // one of 192 is handed out whole.
  if (block->blockSize > kSpriteBlockBytes + kSpriteHeaderBytes) {
    Sprite* rest = BlockAt(block, kSpriteBlockBytes);
    rest->blockSize = block->blockSize - kSpriteBlockBytes;
    rest->previousBlockSize = kSpriteBlockBytes;
    rest->blockState = kSpriteBlockFree;
    // The rest lies inside the old block's range, so taking over its place keeps the address
    // order.
    ReplaceInFreeList(pool, block, rest);
    BlockBehind(rest)->previousBlockSize = rest->blockSize;
    block->blockSize = kSpriteBlockBytes;
  } else {
    UnlinkFree(pool, block);
  }
  block->blockState = kSpriteBlockInUse;
  // The header is spared because its sizes describe the pool's layout.
  std::memset(reinterpret_cast<std::uint8_t*>(block) + kSpriteHeaderBytes, 0, block->blockSize - kSpriteHeaderBytes);
  AppendSprite(pool, block);
  return block;
}

void FreeSpriteBlock(SpritePool* pool, Sprite* block) {
  // A block that is already free returns here, before it could be unlinked from a list it is not
  // in.
  if (block->blockState < kSpriteBlockInUse) return;
  UnlinkSprite(pool, block);
  block->blockState = kSpriteBlockFree;
  Sprite* before = BlockBefore(block);
  Sprite* behind = BlockBehind(block);
  // The block before keeps its place in the free list and only grows: three blocks of 192, the
  // outer two free, become one of 576.
  if (before && IsFree(before)) {
    before->blockSize += block->blockSize;
    if (IsFree(behind)) {
      // Both neighbours are consecutive in the address-ordered free list.
      before->blockSize += behind->blockSize;
      UnlinkFree(pool, behind);
    }
    // BlockBehind already uses the merged size here, so this reaches the first block after the
    // whole run.
    BlockBehind(before)->previousBlockSize = before->blockSize;
  } else if (IsFree(behind)) {
    block->blockSize += behind->blockSize;
    ReplaceInFreeList(pool, behind, block);
    BlockBehind(block)->previousBlockSize = block->blockSize;
  } else {
    // With no free neighbour, the tags are followed back to the closest free block at a lower
    // address; none means the head of the list.
    Sprite* nearest = before;
    while (nearest && !IsFree(nearest)) nearest = BlockBefore(nearest);
    LinkFreeAfter(pool, block, nearest);
  }
}

}  // namespace qvx::lib
