// The primitive's shape and shape parameters, as the engine reads them in
// place, and its turn toward another node.
#include <cstring>
#include <string>

#include "extensions/nodes/primitive/primitive_fixture.h"
#include "framework/edit_data.h"

namespace qvx::test {
namespace {

using P = PrimitiveParameters;

// The first two are action rows, passed to Act; kPrimType is an expression row, passed to
// Evaluate, and belongs to a separate numbering.
constexpr int kSetType = 23;
constexpr int kRotateXToTarget = 55;
constexpr int kPrimType = 11;

TEST_F(PrimitiveTest, CreationCopiesTheShapeWithoutClampingIt) {
  std::vector<std::byte> edit = EditData();
  // Eighteen four-byte fields from 20 to 88 get the distinct values 0x100 to 0x111, so a skipped
  // or swapped field shows up. The last ends at 92, where the two-byte type begins.
  for (std::size_t field = 0; field < 18; ++field) {
    extension::WriteEditField<std::uint32_t>(edit.data(), 20 + 4 * field, 0x100 + static_cast<std::uint32_t>(field));
  }
  // 9 lies above the highest shape, 6. The type action would store 6, but creation must keep the
  // number as edited.
  extension::WriteEditField<std::int16_t>(edit.data(), 92, 9);
  ObjectHeader* node = harness_.Create(edit, 15, 25);
  ASSERT_NE(node, nullptr);
  const PrimitiveRunData& primitive = Primitive(node);
  std::uint32_t parameters[18];
  // The parameters mix floats and integers, so they are compared as raw words. This needs the
  // struct to begin with these eighteen fields, in edit order and without gaps.
  std::memcpy(parameters, &primitive.parameters, sizeof parameters);
  for (std::uint32_t field = 0; field < 18; ++field) EXPECT_EQ(parameters[field], 0x100 + field);
  EXPECT_EQ(primitive.type, 9);
  EXPECT_EQ(harness_.Evaluate(kPrimType, node).AsInteger(), 9);
  EXPECT_EQ(primitive.geometryChanged, 0);
  EXPECT_EQ(node->x, 15);
  EXPECT_EQ(node->y, 25);
  EXPECT_EQ(node->width, 32);
  EXPECT_EQ(node->height, 32);
  ASSERT_NE(primitive.materialSlots, nullptr);
  EXPECT_TRUE(primitive.materialSlots->empty());
}

// Every parameter setter writes its field, integer parameters as integers,
// marks the geometry as changed and sends one update; the expressions read
// the fields back, floats as floats whatever their rows declare.
TEST_F(PrimitiveTest, ParameterSettersWriteTheFieldsTheExpressionsRead) {
  FakeEngine& engine = harness_.AddEngine();
  // Exactly one of the two member pointers is set in each case; a null real selects the integer
  // checks.
  const struct {
    int action;
    int expression;
    float P::*real;
    std::int32_t P::*integer;
  } cases[] = {
      {24, 12, &P::cubeSize, nullptr},
      {25, 13, &P::sphereRadius, nullptr},
      {26, 14, nullptr, &P::spherePolygonCount},
      {27, 15, nullptr, &P::cylinderTesselation},
      {28, 16, nullptr, &P::coneTesselation},
      {29, 17, &P::cylinderHeight, nullptr},
      {30, 18, &P::totalHeight, nullptr},
      {31, 19, &P::cylinderDiameter, nullptr},
      {32, 20, &P::coneDiameter, nullptr},
      {33, 21, &P::tileSizeX, nullptr},
      {34, 22, &P::tileSizeY, nullptr},
      {35, 23, nullptr, &P::tileCountX},
      {36, 24, nullptr, &P::tileCountY},
      {37, 25, &P::textureRepeatCountX, nullptr},
      {38, 26, &P::textureRepeatCountY, nullptr},
      {39, 27, &P::hillCountX, nullptr},
      {40, 28, &P::hillCountY, nullptr},
      {41, 29, &P::hillHeight, nullptr},
      // The cone and tube forms share the fields of the rows above.
      {56, 18, &P::totalHeight, nullptr},
      {57, 55, nullptr, &P::cylinderTesselation},
      {58, 56, &P::cylinderHeight, nullptr},
      {59, 57, &P::coneDiameter, nullptr},
      {60, 58, &P::cylinderDiameter, nullptr},
      {60, 19, &P::cylinderDiameter, nullptr},
      {59, 54, &P::coneDiameter, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action) + ", expression " + std::to_string(c.expression));
    // A new node for each case starts with the geometry unmarked, and AddedNode clears the
    // engine's log, so the single update counted below comes from the setter alone.
    ObjectHeader* node = AddedNode(engine);
    PrimitiveRunData& primitive = Primitive(node);
    // 2.75 has an exact binary form, so the float fields can be compared for equality. Integer
    // fields drop the fraction and hold 2, which also shows that the value is not rounded to 3.
    harness_.Act(c.action, node, {2.75f});
    const ExpressionResult result = harness_.Evaluate(c.expression, node);
    if (c.real != nullptr) {
      EXPECT_EQ(primitive.parameters.*c.real, 2.75f);
      EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat);
      EXPECT_EQ(result.AsFloat(), 2.75f);
    } else {
      EXPECT_EQ(primitive.parameters.*c.integer, 2);
      EXPECT_EQ(result.kind, ExpressionResult::Kind::kInteger);
      EXPECT_EQ(result.AsInteger(), 2);
    }
    EXPECT_EQ(primitive.geometryChanged, 1);
    EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestAddOrUpdatePrimitiveNode});
    harness_.runtime().Destroy(node);
  }
}

// "CylDiameter(" names two expressions: the cylinder's diameter (19) and
// the cone's (54).
TEST_F(PrimitiveTest, TheTwoCylDiameterExpressionsReadDifferentFields) {
  // The fields are written directly and with different values, so an expression that read the
  // other diameter would fail.
  ObjectHeader* node = NewNode();
  Primitive(node).parameters.cylinderDiameter = 1.5f;
  Primitive(node).parameters.coneDiameter = 2.5f;
  EXPECT_EQ(harness_.Evaluate(19, node).AsFloat(), 1.5f);
  EXPECT_EQ(harness_.Evaluate(54, node).AsFloat(), 2.5f);
}

// A detached node keeps the change for its next add, where the engine
// reads it in place; the geometry is not marked as changed.
TEST_F(PrimitiveTest, ADetachedNodeHandsItsShapeToTheEngineWhenAdded) {
  // The engine is in the frame but the node has not been added to it, so the two actions below
  // must send nothing.
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = NewNode();
  harness_.Act(24, node, {4.0f});
  harness_.Act(kSetType, node, {2});
  EXPECT_TRUE(engine.calls.empty());
  EXPECT_EQ(Primitive(node).geometryChanged, 0);

  // Both start at values the checks reject, so the test also fails if the handler is not called.
  float sizeSeen = 0;
  std::int16_t typeSeen = -1;
  // The handler reads the node's own run data through the address at 92 while the request is
  // running, so it sees what the engine would see at that moment.
  engine.OnRequest(kRequestAddOrUpdatePrimitiveNode, [&](const EngineMessage& input, EngineMessage*) {
    const auto& seen = *input.Address<PrimitiveRunData>(MessageSlot::k92);
    sizeSeen = seen.parameters.cubeSize;
    typeSeen = seen.type;
  });
  harness_.Act(kAddToEngine, node, {engine.object()});
  EXPECT_EQ(sizeSeen, 4.0f);
  EXPECT_EQ(typeSeen, 2);
}

TEST_F(PrimitiveTest, TypeIsClampedToTheSevenShapesAndTheCurrentOneChangesNothing) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  // Each stored type differs from the one before (6, 0, 4, 5, 6, 3), so each action is a change
  // and sends its own update. A new case that stores the same type as its predecessor would break
  // the count below.
  const struct {
    std::int32_t value;
    std::int16_t stored;
  } cases[] = {{9, 6}, {-2, 0}, {4, 4}, {5, 5}, {6, 6}, {3, 3}};
  for (const auto& c : cases) {
    harness_.Act(kSetType, node, {c.value});
    EXPECT_EQ(Primitive(node).type, c.stored) << c.value;
    EXPECT_EQ(harness_.Evaluate(kPrimType, node).AsInteger(), c.stored);
  }
  EXPECT_EQ(engine.CountOf(kRequestAddOrUpdatePrimitiveNode), std::size(cases));

  // The type stands at 3 here. Setting 3 changes nothing, 10 is clamped to 6 and sends the one
  // update, and the final 6 equals the stored type and is ignored.
  Primitive(node).geometryChanged = 0;
  engine.Forget();
  harness_.Act(kSetType, node, {3});
  harness_.Act(kSetType, node, {10});
  harness_.Act(kSetType, node, {6});
  EXPECT_EQ(engine.CountOf(kRequestAddOrUpdatePrimitiveNode), 1u);
  EXPECT_EQ(Primitive(node).type, 6);
  EXPECT_EQ(Primitive(node).geometryChanged, 1);
}

// The engine turns the node toward the target, any kind of object or none;
// the node's own angles stay as they are.
TEST_F(PrimitiveTest, RotateXToTargetNamesTheTargetsRunData) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedNode(engine);
  ObjectHeader* target = harness_.AddOtherObject();
  Primitive(node).node.rotation = {1, 2, 3};
  // Zero and a fixed value that belongs to no object both reach the engine as a null target; the
  // request is sent all the same.
  const struct {
    std::int32_t fixedValue;
    const void* sent;
  } cases[] = {{0, nullptr}, {FixedValueOf(*target), target}, {0x7FFF0001, nullptr}};
  for (const auto& c : cases) {
    engine.Forget();
    harness_.Act(kRotateXToTarget, node, {c.fixedValue});
    ASSERT_EQ(engine.Codes(), (std::vector<std::int32_t>{kRequestRotateXToTarget, kRequestAddOrUpdatePrimitiveNode}));
    EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k92), c.sent);
    EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), Primitive(node).handle);
  }
  // Checked after all three turns: neither the request nor the update that follows it writes the
  // rotation back to the node.
  EXPECT_EQ(Primitive(node).node.rotation, (nodes::Vector3{1, 2, 3}));

  // A valid target is not enough. Without an engine of its own the node sends neither request,
  // even though an engine is in the frame.
  ObjectHeader* detached = NewNode();
  engine.Forget();
  harness_.Act(kRotateXToTarget, detached, {FixedValueOf(*target)});
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
}  // namespace qvx::test
