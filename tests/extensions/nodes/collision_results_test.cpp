// Walks of a collision-result chain the engine built, also one whose blocks
// come round again.
#include <gtest/gtest.h>

#include <array>

#include "nodes/collision_results.h"

namespace qvx::test {
namespace {

class CollisionChainTest : public ::testing::Test {
 protected:
  // Blocks 0 to 4 linked in order; 2 holds no result.
  CollisionChainTest() {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      entries_[i].otherFixedValue = 0x10000 + static_cast<std::int32_t>(i);
      blocks_[i].entry = i == 2 ? nullptr : &entries_[i];
      blocks_[i].next = i + 1 < blocks_.size() ? &blocks_[i + 1] : nullptr;
    }
  }

  std::array<CollisionResultBlock, 5> blocks_{};
  std::array<CollisionResultEntry, 5> entries_{};
};

TEST_F(CollisionChainTest, CountsAndFindsTheFilledBlocks) {
  EXPECT_EQ(nodes::CountCollisionResults(&blocks_[0]), 4);
  EXPECT_EQ(nodes::CountCollisionResults(&blocks_[3]), 2);
  EXPECT_EQ(nodes::CountCollisionResults(nullptr), 0);
  EXPECT_EQ(nodes::FindCollisionResult(&blocks_[0], 0x10003), &blocks_[3]);
  EXPECT_EQ(nodes::FindCollisionResult(&blocks_[0], 0x10002), nullptr);
  EXPECT_EQ(nodes::FindCollisionResult(&blocks_[4], 0x10003), nullptr);
}

TEST_F(CollisionChainTest, ClearingUnlinksEveryBlock) {
  nodes::ClearCollisionResults(&blocks_[0]);
  for (const CollisionResultBlock& block : blocks_) {
    EXPECT_EQ(block.next, nullptr);
    EXPECT_EQ(block.entry, nullptr);
  }
}

// A chain that comes back on itself ends every walk.
TEST_F(CollisionChainTest, ACyclicChainEndsEveryWalk) {
  blocks_[4].next = &blocks_[1];
  EXPECT_EQ(nodes::FindCollisionResult(&blocks_[0], 0x7FFF0000), nullptr);
  EXPECT_LE(nodes::CountCollisionResults(&blocks_[0]), nodes::kMaxCollisionResults);
  nodes::ClearCollisionResults(&blocks_[0]);
  EXPECT_EQ(nodes::CountCollisionResults(&blocks_[0]), 0);
  blocks_[0].next = &blocks_[0];
  blocks_[0].entry = &entries_[0];
  EXPECT_EQ(nodes::CountCollisionResults(&blocks_[0]), nodes::kMaxCollisionResults);
}

}  // namespace
}  // namespace qvx::test
