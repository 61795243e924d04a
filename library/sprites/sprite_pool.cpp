#include "sprites/sprite_pool.h"

#include <cstdint>
#include <limits>

#include "qvx/memory.h"

namespace qvx::lib {

std::size_t SpritePoolBytes(std::int32_t count) {
  // Block sizes are 32-bit fields: the blocks must fit one.
  constexpr std::int64_t kMostBytes = std::numeric_limits<std::int32_t>::max();
  if (count < 0 || std::int64_t{count} * kSpriteBlockBytes > kMostBytes) return 0;
  return sizeof(SpritePool) + std::size_t(count) * kSpriteBlockBytes + sizeof(SpriteBlockHeader);
}

SpritePool* NewSpritePool(std::int32_t count) {
  const std::size_t bytes = SpritePoolBytes(count);
  std::uint8_t* block = nullptr;
  if (bytes == 0 || !AllocateBlock(bytes, block)) return nullptr;
  auto* pool = reinterpret_cast<SpritePool*>(block);
  if (count > 0) {
    auto* free = reinterpret_cast<SpriteBlockHeader*>(pool + 1);
    free->size = static_cast<std::uint32_t>(count) * kSpriteBlockBytes;
    free->state = kSpriteBlockFree;
    pool->firstFree = pool->lastFree = free;
  }
  // The terminator behind the blocks stays zero.
  return pool;
}

void FreeSpritePool(SpritePool*& pool) {
  if (pool) FreeBlock(pool);
  pool = nullptr;
}

}  // namespace qvx::lib
