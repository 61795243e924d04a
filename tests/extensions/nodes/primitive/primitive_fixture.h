// LumbrixPR loaded as the runtime loads it, with nodes created from its
// edit data and engines in the frame.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "nodes/primitive/primitive_run_data.h"

namespace qvx::test {

using nodes::primitive::PrimitiveParameters;
using nodes::primitive::PrimitiveRunData;

class PrimitiveTest : public ::testing::Test {
 protected:
  PrimitiveTest() : harness_("LumbrixPR", kRequestAddOrUpdatePrimitiveNode, offsetof(PrimitiveRunData, handle)) {}
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << "LumbrixPR.zpx"; }

  static std::vector<std::byte> EditData() { return NodeHarness::EditData(176, 1); }
  ObjectHeader* NewNode() { return harness_.Create(EditData()); }
  ObjectHeader* AddedNode(FakeEngine& engine) {
    ObjectHeader* node = NewNode();
    harness_.Act(kAddToEngine, node, {engine.object()});
    engine.Forget();
    return node;
  }
  static PrimitiveRunData& Primitive(ObjectHeader* node) { return nodes::primitive::PrimitiveOf(node); }

  static constexpr int kAddToEngine = 0;
  NodeHarness harness_;
};

}  // namespace qvx::test
