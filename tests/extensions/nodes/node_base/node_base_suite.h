// The node base's behaviour, as every node plug-in shows it through its
// tables: creation from edit data, adding, refreshing and removing the node,
// its transform, visibility, culling, debug drawing and parent, and its
// collisions. A plug-in's test program instantiates the suite with its
// profile:
//   INSTANTIATE_TEST_SUITE_P(Primitive, NodeBaseTest, ::testing::Values(kPrimitiveProfile));
//   INSTANTIATE_TEST_SUITE_P(Primitive, NodeCollisionTest, ::testing::Values(kPrimitiveProfile));
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "extensions/nodes/node_base/node_profile.h"

namespace qvx::test {

class NodeBaseTest : public ::testing::TestWithParam<NodeProfile> {
 protected:
  NodeBaseTest();
  void SetUp() override;

  const NodeProfile& profile() const { return GetParam(); }
  const NodeRows& rows() const { return rows_; }
  const nodes::NodeLayout& layout() const { return GetParam().layout; }

  // Edit data of the plug-in with every node setting zero.
  std::vector<std::byte> EditData() const;
  // A node created from that edit data, added to `engine` by its action.
  ObjectHeader* AddedNode(FakeEngine& engine);

  NodeHarness harness_;
  NodeRows rows_;
};

// A node added to an engine that finds three results: other nodes a, b and
// b again, with locations and intersections of their own.
class NodeCollisionTest : public NodeBaseTest {
 protected:
  void SetUp() override;
  void CollideOnce() { engine_->CallBack(node_, 0); }

  FakeEngine* engine_ = nullptr;
  ObjectHeader* a_ = nullptr;
  ObjectHeader* b_ = nullptr;
  ObjectHeader* c_ = nullptr;
  ObjectHeader* node_ = nullptr;
};

}  // namespace qvx::test
