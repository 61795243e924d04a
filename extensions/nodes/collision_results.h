// Walks of a node's chain of collision results. The engine links and fills
// the blocks; the node only reads them and unlinks them, and never
// allocates or frees one. The blocks are the engine's, so no walk trusts the
// chain to end: counting and searching stop after kMaxCollisionResults
// blocks, and clearing stops at a block it has already cleared.
#pragma once

#include <cstdint>

#include "qvx/engine_protocol.h"

namespace qvx::nodes {

inline constexpr std::int32_t kMaxCollisionResults = 1 << 16;

// The filled blocks from `block` (null: none) to the end of the chain.
std::int32_t CountCollisionResults(const CollisionResultBlock* block);

// Unlinks the chain from `block` on: every block's next and entry set to null.
void ClearCollisionResults(CollisionResultBlock* block);

// The first filled block from `block` on whose entry names `fixedValue`.
CollisionResultBlock* FindCollisionResult(CollisionResultBlock* block, std::int32_t fixedValue);

}  // namespace qvx::nodes
