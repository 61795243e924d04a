#include "nodes/collision_results.h"

namespace qvx::nodes {

std::int32_t CountCollisionResults(const CollisionResultBlock* block) {
  std::int32_t filled = 0;
  for (std::int32_t seen = 0; block != nullptr && seen < kMaxCollisionResults; ++seen, block = block->next) {
    if (block->entry != nullptr) ++filled;
  }
  return filled;
}

void ClearCollisionResults(CollisionResultBlock* block) {
  // A block comes round again only in a cyclic chain, and then with its next
  // already cleared, which ends the walk.
  while (block != nullptr) {
    CollisionResultBlock* next = block->next;
    block->next = nullptr;
    block->entry = nullptr;
    block = next;
  }
}

CollisionResultBlock* FindCollisionResult(CollisionResultBlock* block, std::int32_t fixedValue) {
  for (std::int32_t seen = 0; block != nullptr && seen < kMaxCollisionResults; ++seen, block = block->next) {
    if (block->entry != nullptr && block->entry->otherFixedValue == fixedValue) return block;
  }
  return nullptr;
}

}  // namespace qvx::nodes
