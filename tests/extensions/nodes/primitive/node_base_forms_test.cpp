// The node base's other forms of a few rows, which node kinds other than the
// primitive carry, run here against the primitive's layout in-process; and
// the callback of a node that has no engine to ask.
#include <gtest/gtest.h>

#include "nodes/node_appearance.h"
#include "nodes/node_collisions.h"
#include "nodes/primitive/primitive_run_data.h"
#include "support/fake_engine.h"
#include "support/fake_runtime.h"

namespace qvx::test {
namespace {

using nodes::primitive::PrimitiveOf;
using nodes::primitive::PrimitiveRunData;
using Codes = std::vector<std::int32_t>;

class NodeBaseFormsTest : public ::testing::Test {
 protected:
  NodeBaseFormsTest() {
    node_ = runtime_.AddObject(sizeof(PrimitiveRunData), 0x49525052);
    PrimitiveOf(node_).engine = engine_.object();
    other_ = runtime_.AddObject(sizeof(EngineRunData), 0x4F544852);
    engine_.collisionResults = {{FixedValueOf(*other_), {1, 2, 3}, {4, 5, 6}}};
  }
  ~NodeBaseFormsTest() override {
    for (const std::string& fault : engine_.faults) ADD_FAILURE() << fault;
  }

  Word Run(ActionRoutine routine, std::vector<Value> parameters = {}) {
    runtime_.SetParameters(std::move(parameters));
    return runtime_.RunAction(routine, node_);
  }

  FakeRuntime runtime_;
  FakeEngine engine_{runtime_};
  ObjectHeader* node_;
  ObjectHeader* other_;
};

TEST_F(NodeBaseFormsTest, VisibilityThatOnlyShowsSendsNoRequest99) {
  Run(&nodes::SetNodeVisibilityShowingOnly, {-1});
  EXPECT_EQ(PrimitiveOf(node_).node.visible, 1);
  Run(&nodes::SetNodeVisibilityShowingOnly, {0});
  EXPECT_EQ(PrimitiveOf(node_).node.visible, 0);
  EXPECT_EQ(engine_.Codes(), (Codes{kRequestAddOrUpdatePrimitiveNode, kRequestAddOrUpdatePrimitiveNode}));
}

// Switched off, the kept results are hidden by the switch; switched on
// again they show, and the conditions of this form answer without a request.
TEST_F(NodeBaseFormsTest, ResultsKeptWhileCollisionsAreOffShowAgainWhenOn) {
  PrimitiveOf(node_).node.useCollisions = 1;
  nodes::UpdateNodeCollisions(node_, engine_.object());
  const std::int32_t other = FixedValueOf(*other_);
  for (const auto& [off, parameters] :
       {std::pair{&nodes::UseCollisionsOffKeepingResults, std::vector<Value>{}},
        std::pair{&nodes::SetUseCollisionsKeepingResults, std::vector<Value>{0}}}) {
    Run(off, parameters);
    EXPECT_EQ(PrimitiveOf(node_).node.useCollisions, 0);
    EXPECT_NE(PrimitiveOf(node_).node.firstResult.entry, nullptr);
    engine_.Forget();
    EXPECT_EQ(runtime_.TestCondition(&nodes::HasCollidedAsLastTested, node_, false), 0);
    runtime_.SetParameters({other});
    EXPECT_EQ(runtime_.TestCondition(&nodes::HasCollidedWithNodeAsLastTested, node_, false), 0);

    Run(&nodes::SetUseCollisionsKeepingResults, {1});
    engine_.Forget();
    EXPECT_EQ(runtime_.TestCondition(&nodes::HasCollidedAsLastTested, node_, false), 1);
    runtime_.SetParameters({other});
    EXPECT_EQ(runtime_.TestCondition(&nodes::HasCollidedWithNodeAsLastTested, node_, true), 1);
    runtime_.SetParameters({other + 1});
    EXPECT_EQ(runtime_.TestCondition(&nodes::HasCollidedWithNodeAsLastTested, node_, true), 0);
    EXPECT_TRUE(engine_.calls.empty());
  }
}

// The engine may still call a node whose engine was taken away from it.
TEST_F(NodeBaseFormsTest, CallbackOfANodeWithoutALiveEngineDoesNothing) {
  PrimitiveOf(node_).node.useCollisions = 1;
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, node_);
  PrimitiveOf(node_).engine = nullptr;
  nodes::NodeEngineCallback(0, &message);
  PrimitiveOf(node_).engine = other_;
  nodes::NodeEngineCallback(0, &message);
  EXPECT_TRUE(engine_.calls.empty());
  EXPECT_TRUE(runtime_.raised.empty());
}

}  // namespace
}  // namespace qvx::test
