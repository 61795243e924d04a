// A primitive's life against an engine, as a frame runs it: created from
// its edit data, added on its first frame, following its 2D object, changed
// by actions, colliding inside the engine's callback while events read its
// results, removed and destroyed.
#include "extensions/nodes/primitive/primitive_fixture.h"
#include "framework/edit_data.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;

TEST_F(PrimitiveTest, ALifeAgainstTheEngine) {
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 100, 0, 0);
  ObjectHeader* rock = harness_.AddOtherObject();
  engine.collisionResults = {{FixedValueOf(*rock), {101, 0, 0}, {100.5f, 0, 0}}};

  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<float>(edit.data(), 20, 2.0f);        // cube size
  extension::WriteEditField<std::int16_t>(edit.data(), 94, 1);    // 2dx -> 3dx, 2dy -> 3dy
  extension::WriteEditField<std::uint8_t>(edit.data(), 145, 1);   // use collisions
  extension::WriteEditField<float>(edit.data(), 148, 1.0f);       // radius x
  extension::WriteEditField<std::uint8_t>(edit.data(), 172, 1);   // auto add
  ObjectHeader* node = harness_.Create(edit, 30, 40);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(engine.calls.empty());

  // First frame: added, then refreshed at its 2D position.
  EXPECT_EQ(harness_.Handle(node), 2);
  EXPECT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdatePrimitiveNode, kRequestAddOrUpdatePrimitiveNode}));
  EXPECT_NE(Primitive(node).handle, 0u);
  EXPECT_EQ(Primitive(node).node.position, (nodes::Vector3{30, 40, 0}));

  // An event turns it into a sphere and gives it a material.
  engine.Forget();
  harness_.Act(23, node, {1});
  harness_.Act(25, node, {3.0f});
  harness_.Act(42, node, {0x20001, 0});
  EXPECT_EQ(engine.Codes(),
            (Codes{kRequestAddOrUpdatePrimitiveNode, kRequestAddOrUpdatePrimitiveNode, kRequestLoadMaterialIntoSlot}));
  EXPECT_EQ(harness_.Evaluate(13, node).AsFloat(), 3.0f);
  EXPECT_EQ(harness_.Test(7, node, {0}), 1);

  // The engine calls back; events of the two collision conditions read the
  // other node and the point of contact.
  std::vector<std::int32_t> others;
  std::vector<float> contacts;
  harness_.runtime().OnEvent(10, [&](ObjectHeader* raiser) {
    if (harness_.Test(10, raiser, {}, true) == 0) return;
    others.push_back(harness_.Evaluate(50, raiser).AsInteger());
  });
  harness_.runtime().OnEvent(12, [&](ObjectHeader* raiser) {
    if (harness_.Test(12, raiser, {FixedValueOf(*rock)}, true) == 0) return;
    contacts.push_back(harness_.Evaluate(51, raiser, {FixedValueOf(*rock)}).AsFloat());
  });
  engine.Forget();
  engine.CallBack(node, 0);
  EXPECT_EQ(others, Codes{FixedValueOf(*rock)});
  EXPECT_EQ(contacts, std::vector<float>{101.0f});
  EXPECT_EQ(engine.Codes(), (Codes{kRequestGetAbsolutePosition, kRequestTestNodeCollisions, kRequestAddOrUpdatePrimitiveNode,
                                   kRequestAddOrUpdatePrimitiveNode}));
  EXPECT_EQ(engine.calls[1].input.vector[0], 100.0f);
  EXPECT_EQ(engine.calls[1].second.vector[0], 1.0f);

  // The 2D object moves; collisions go off; the node leaves and is destroyed.
  node->x = 50;
  harness_.Handle(node);
  EXPECT_EQ(Primitive(node).node.position[0], 50.0f);
  harness_.Act(44, node);
  EXPECT_EQ(harness_.Evaluate(50, node).AsInteger(), 0);
  engine.Forget();
  harness_.Act(1, node, {engine.object()});
  harness_.Act(3, node, {9.0f});
  harness_.runtime().Destroy(node);
  EXPECT_EQ(engine.Codes(), Codes{kRequestRemoveNode});
  EXPECT_EQ(engine.NodeCount(), 0u);
}

}  // namespace
}  // namespace qvx::test
