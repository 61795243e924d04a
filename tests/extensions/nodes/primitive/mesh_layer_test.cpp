// The mesh layer as the primitive carries it: material slots, turning about
// an axis, mesh edits, saves and queries.
#include <string>

#include "extensions/nodes/primitive/primitive_fixture.h"
#include "nodes/mesh_layer.h"

namespace qvx::test {
namespace {

// Row numbers count separately for actions, conditions and expressions: 7 and 8 are conditions, 30
// and 31 expressions, the others actions. The same number can therefore mean two things in this
// suite: action 61 turns the node, while expression 61 reads a vertex coordinate.
constexpr int kLoadMaterial = 42;
constexpr int kHasMaterialAt = 7;
constexpr int kHasMaterialIn = 8;
constexpr int kMaterialCount = 30;
constexpr int kLoadedMaterial = 31;
constexpr int kWorldRotation = 61;
constexpr int kLocalRotation = 62;
constexpr int kSaveObj = 69;
constexpr int kSaveDae = 70;

using Codes = std::vector<std::int32_t>;

// Gives each test an engine and a node already added to it; tests that need a node without an
// engine make one with NewNode(). The tests rely on the engine's call list being empty after
// SetUp, as the first one expects its own request to be the only entry. The base set-up runs first
// because the harness is used right after it.
class MeshLayerTest : public PrimitiveTest {
 protected:
  void SetUp() override {
    PrimitiveTest::SetUp();
    engine_ = &harness_.AddEngine();
    node_ = AddedNode(*engine_);
  }

  // Refers to the list inside the node's run data, not a copy, so each call shows what the last
  // action left there. It covers node_ only.
  const std::vector<std::int32_t>& Slots() const { return *Primitive(node_).materialSlots; }

  FakeEngine* engine_ = nullptr;
  ObjectHeader* node_ = nullptr;
};

TEST_F(MeshLayerTest, LoadingIntoASlotGrowsTheListWithEmptySlots) {
  // Slot 3 of an empty list makes it four entries long, one more than the slot number. Material 0
  // is a valid value and is sent like any other, although the stored entry then looks just like an
  // empty slot.
  harness_.Act(kLoadMaterial, node_, {0, 3});
  EXPECT_EQ(Slots(), (std::vector<std::int32_t>{0, 0, 0, 0}));
  ASSERT_EQ(engine_->Codes(), Codes{kRequestLoadMaterialIntoSlot});
  EXPECT_EQ(engine_->calls[0].input.first, 3);
  EXPECT_EQ(engine_->calls[0].input.Value(MessageSlot::k92), 0u);
  EXPECT_FALSE(engine_->calls[0].replyPassed);

  // Slot 1 already exists, so the list keeps its length of four and only that entry changes. Its
  // request is calls[1], as the list of calls was not cleared in between.
  harness_.Act(kLoadMaterial, node_, {0x10005, 1});
  EXPECT_EQ(Slots(), (std::vector<std::int32_t>{0, 0x10005, 0, 0}));
  EXPECT_EQ(engine_->calls[1].input.Value(MessageSlot::k92), 0x10005u);

  // The two conditions treat 0 differently. Slot 3 holds 0, so kHasMaterialAt says no;
  // kHasMaterialIn compares for equality, so asking for 0 in slot 2 says yes. A slot outside the
  // list, such as 4 or -1, gives no even when 0 is asked for.
  const struct {
    int condition;
    std::vector<Value> parameters;
    Word expected;
  } conditions[] = {
      {kHasMaterialAt, {1}, 1},  {kHasMaterialAt, {3}, 0},          {kHasMaterialAt, {4}, 0},
      {kHasMaterialAt, {-1}, 0}, {kHasMaterialIn, {0, 2}, 1},       {kHasMaterialIn, {0, 4}, 0},
      {kHasMaterialIn, {0x10005, 1}, 1}, {kHasMaterialIn, {0x10005, 2}, 0},
  };
  for (const auto& c : conditions) EXPECT_EQ(harness_.Test(c.condition, node_, c.parameters), c.expected);
  // An empty slot and one outside the list both read as 0, so this expression cannot tell them
  // apart.
  const struct {
    std::int32_t slot;
    std::int32_t entry;
  } entries[] = {{1, 0x10005}, {3, 0}, {4, 0}, {-1, 0}};
  for (const auto& e : entries) EXPECT_EQ(harness_.Evaluate(kLoadedMaterial, node_, {e.slot}).AsInteger(), e.entry);
}

// A negative Fixed Value, a missing engine, and slots the list cannot hold
// change nothing and send nothing.
TEST_F(MeshLayerTest, RefusedLoadsLeaveTheListAlone) {
  ObjectHeader* detached = NewNode();
  // Each case has one reason for refusal. Valid slots run from 0 to kMaxMaterialSlots - 1, which
  // makes the constant itself the first refused one; growing the list for slot 2000000000 would
  // take about 8 GB of 32-bit entries.
  const struct {
    ObjectHeader* node;
    std::int32_t material;
    std::int32_t slot;
  } cases[] = {{node_, -1, 0},
               {detached, 0x10005, 0},
               {node_, 0x10005, -1},
               {node_, 0x10005, nodes::kMaxMaterialSlots},
               {node_, 0x10005, 2000000000}};
  for (const auto& c : cases) {
    harness_.Act(kLoadMaterial, c.node, {c.material, c.slot});
    EXPECT_TRUE(Primitive(c.node).materialSlots->empty()) << c.material << " " << c.slot;
  }
  EXPECT_TRUE(engine_->calls.empty());
  EXPECT_EQ(harness_.Test(kHasMaterialAt, node_, {0}), 0);

  // The highest slot accepted, which fills the list to exactly its limit.
  harness_.Act(kLoadMaterial, node_, {7, nodes::kMaxMaterialSlots - 1});
  EXPECT_EQ(Slots().size(), static_cast<std::size_t>(nodes::kMaxMaterialSlots));
}

// The count is the engine's, not the node's list.
TEST_F(MeshLayerTest, MaterialCountAsksTheEngine) {
  // The node's own list is empty here, so a 5 can only have come from the engine's reply.
  engine_->ReplyInteger(kRequestGetMaterialSlotCount, 5);
  EXPECT_EQ(harness_.Evaluate(kMaterialCount, node_).AsInteger(), 5);
  EXPECT_EQ(engine_->Codes(), Codes{kRequestGetMaterialSlotCount});
  engine_->Forget();
  EXPECT_EQ(harness_.Evaluate(kMaterialCount, NewNode()).AsInteger(), 0);
  EXPECT_TRUE(engine_->calls.empty());
}

TEST_F(MeshLayerTest, AxisRotationsTakeTheEnginesNewRotation) {
  // Both actions send the same request and differ in the selector it carries in second, 1 for
  // world and 2 for local. The selector also scales the reply, giving x = 10 in one pass and 20 in
  // the other, so a rotation left over from the first pass would fail the second.
  for (const auto& [action, selector] : {std::pair{kWorldRotation, 1}, std::pair{kLocalRotation, 2}}) {
    engine_->Forget();
    engine_->ReplyVector(kRequestRotateNodeByAxisAngle, 10.0f * static_cast<float>(selector), 20, 30);
    harness_.Act(action, node_, {0.0f, 1.0f, 0.5f, 90});
    // The order matters: the node's new rotation is known only from the reply to the first
    // request, and the update that follows passes the changed node on to the engine.
    ASSERT_EQ(engine_->Codes(), (Codes{kRequestRotateNodeByAxisAngle, kRequestAddOrUpdatePrimitiveNode}));
    const EngineMessage& input = engine_->calls[0].input;
    EXPECT_EQ(input.vector[1], 1.0f);
    EXPECT_EQ(input.vector[2], 0.5f);
    // The angle was given as the integer 90 and arrives as a floating-point number in wide, apart
    // from the axis in vector.
    EXPECT_EQ(input.wide, 90.0);
    EXPECT_EQ(input.second, selector);
    EXPECT_EQ(input.first, 0);
    EXPECT_EQ(Primitive(node_).node.rotation, (nodes::Vector3{10.0f * static_cast<float>(selector), 20, 30}));
  }
}

// A reply the engine leaves as it came zeroes the rotation; without an
// engine nothing happens at all.
TEST_F(MeshLayerTest, AxisRotationTakesEvenAnUntouchedReply) {
  // A start value other than zero makes the overwrite visible here, and below it shows that the
  // detached node was not touched.
  Primitive(node_).node.rotation = {1, 2, 3};
  harness_.Act(kWorldRotation, node_, {1.0f, 0.0f, 0.0f, 45.0f});
  EXPECT_EQ(Primitive(node_).node.rotation, (nodes::Vector3{0, 0, 0}));

  ObjectHeader* detached = NewNode();
  Primitive(detached).node.rotation = {1, 2, 3};
  engine_->Forget();
  harness_.Act(kLocalRotation, detached, {1.0f, 0.0f, 0.0f, 45.0f});
  EXPECT_EQ(Primitive(detached).node.rotation, (nodes::Vector3{1, 2, 3}));
  EXPECT_TRUE(engine_->calls.empty());
}

// Each edit is one request whose reply is passed and not read; vertex
// indices of faces travel as floats.
TEST_F(MeshLayerTest, MeshEditsPlaceTheirParameters) {
  // Rows sharing a request are told apart by its selector fields. For kRequestSetMeshVertex, third
  // is 1, 2 or 3 for a single coordinate, which alone is filled in, and 0 or 99 when all three are
  // given. For kRequestCreateMeshElement, second is 0 for a vertex and 1 for a face. For
  // kRequestDeleteMeshElement, third runs from 0 to 2, and the parameter order varies: action 71
  // puts its first parameter in first, while 73 puts its first parameter in second, so {2, 8}
  // becomes first 8 and second 2.
  const struct {
    int action;
    std::vector<Value> parameters;
    std::int32_t code;
    nodes::Vector3 vector;
    std::int32_t first, second, third;
  } cases[] = {
      {63, {1, 2, 3.5f}, kRequestSetMeshVertex, {3.5f, 0, 0}, 1, 2, 1},
      {64, {1, 2, 3.5f}, kRequestSetMeshVertex, {0, 3.5f, 0}, 1, 2, 2},
      {65, {1, 2, 3.5f}, kRequestSetMeshVertex, {0, 0, 3.5f}, 1, 2, 3},
      {66, {1, 2, 3.5f, 4.5f, 5.5f}, kRequestSetMeshVertex, {3.5f, 4.5f, 5.5f}, 1, 2, 0},
      {74, {1, 3.5f, 4.5f, 5.5f}, kRequestSetMeshVertex, {3.5f, 4.5f, 5.5f}, 1, 0, 99},
      {67, {1, 3.5f, 4.5f, 5.5f}, kRequestCreateMeshElement, {3.5f, 4.5f, 5.5f}, 1, 0, 0},
      {68, {0, 1, 2, 3}, kRequestCreateMeshElement, {1, 2, 3}, 0, 1, 0},
      {71, {5, 2}, kRequestDeleteMeshElement, {0, 0, 0}, 5, 2, 0},
      {72, {2, 4, 5, 6}, kRequestDeleteMeshElement, {4, 5, 6}, 0, 2, 1},
      {73, {2, 8}, kRequestDeleteMeshElement, {0, 0, 0}, 8, 2, 2},
  };
  ObjectHeader* detached = NewNode();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    engine_->Forget();
    // The same parameters go to the node without an engine first, so a request wrongly sent for it
    // is caught before the valid one is made.
    harness_.Act(c.action, detached, c.parameters);
    EXPECT_TRUE(engine_->calls.empty());
    harness_.Act(c.action, node_, c.parameters);
    ASSERT_EQ(engine_->Codes(), Codes{c.code});
    const EngineCall& call = engine_->calls[0];
    EXPECT_EQ((nodes::Vector3{call.input.vector[0], call.input.vector[1], call.input.vector[2]}), c.vector);
    EXPECT_EQ(call.input.first, c.first);
    EXPECT_EQ(call.input.second, c.second);
    EXPECT_EQ(call.input.third, c.third);
    // The mesh edits name the node by the handle from its run data, unlike the saves, which pass
    // the address of the object.
    EXPECT_EQ(call.input.Value(MessageSlot::k88), Primitive(node_).handle);
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
  }
}

TEST_F(MeshLayerTest, SavesNameTheFileInTheRunData) {
  // The format and the flag move in opposite directions: 0 and 1 for OBJ, 1 and 0 for DAE. The
  // name "rock" has to arrive as it is, with no extension added.
  const struct {
    int action;
    const char* name;
    std::int32_t format;
    std::int32_t objFlag;
  } cases[] = {{kSaveObj, "out\\rock.obj", 0, 1}, {kSaveDae, "rock", 1, 0}};
  for (const auto& c : cases) {
    engine_->Forget();
    std::string seen;
    // Reads the name while the request is being handled, which proves it was stored before
    // sending. The handler refers to this pass's seen, so each pass has to install its own before
    // it acts.
    engine_->OnRequest(kRequestSaveNodeMesh, [&seen](const EngineMessage& input, EngineMessage*) {
      seen = input.Address<PrimitiveRunData>(MessageSlot::k92)->fileName.data();
    });
    harness_.Act(c.action, node_, {c.name});
    ASSERT_EQ(engine_->Codes(), Codes{kRequestSaveNodeMesh});
    const EngineCall& call = engine_->calls[0];
    EXPECT_EQ(call.input.first, c.format);
    EXPECT_EQ(call.input.second, c.objFlag);
    EXPECT_EQ(call.input.Address(MessageSlot::k92), node_);
    EXPECT_FALSE(call.replyPassed);
    EXPECT_EQ(seen, c.name);
  }
}

// The field holds 259 characters and the zero; a longer name is refused
// rather than cut to another file's name. Without an engine nothing is kept.
TEST_F(MeshLayerTest, SaveNamesThatDoNotFitAreRefused) {
  // With its closing zero this name takes all 260 bytes of the field; 260 characters is the first
  // length refused.
  const std::string longest(259, 'a');
  harness_.Act(kSaveObj, node_, {longest.c_str()});
  EXPECT_EQ(std::string(Primitive(node_).fileName.data()), longest);
  engine_->Forget();
  for (std::size_t length : {260u, 1000u}) {
    // Another letter than the stored name's, so that even a shortened copy would show in the
    // comparison below.
    const std::string name(length, 'b');
    harness_.Act(kSaveDae, node_, {name.c_str()});
  }
  EXPECT_EQ(std::string(Primitive(node_).fileName.data()), longest);
  ObjectHeader* detached = NewNode();
  // This name would fit, so the field stays empty only because the node has no engine.
  harness_.Act(kSaveObj, detached, {"rock.obj"});
  EXPECT_EQ(Primitive(detached).fileName[0], '\0');
  EXPECT_TRUE(engine_->calls.empty());
}

TEST_F(MeshLayerTest, QueriesGiveTheEnginesAnswers) {
  // The answers are computed from the request, so one value proves both the arguments and the
  // component read. For mesh 2 and vertex 7 they are 2.5, 7.25 and -1, the results expected of
  // expressions 61, 62 and 63, which all send this same request.
  engine_->OnRequest(kRequestGetMeshVertex, [](const EngineMessage& input, EngineMessage* reply) {
    reply->vector[0] = static_cast<float>(input.first) + 0.5f;
    reply->vector[1] = static_cast<float>(input.second) + 0.25f;
    reply->vector[2] = -1.0f;
  });
  // Expressions 64 and 67 both read vector[0]; what differs is first in the request, 0 for the
  // former and 1 for the latter.
  engine_->OnRequest(kRequestGetMeshBoundingBox, [](const EngineMessage& input, EngineMessage* reply) {
    reply->vector[0] = input.first == 0 ? -4.0f : 4.0f;
  });
  engine_->OnRequest(kRequestGetMeshCount, [](const EngineMessage&, EngineMessage* reply) { reply->first = 3; });
  // The vertex and face counts carry their argument in second and leave first at 0, so an argument
  // of 2 gives 102 and 202. The vertex query above puts its first argument in first instead.
  engine_->OnRequest(kRequestGetMeshVertexCount,
                     [](const EngineMessage& input, EngineMessage* reply) { reply->first = 100 + input.second; });
  engine_->OnRequest(kRequestGetMeshFaceCount,
                     [](const EngineMessage& input, EngineMessage* reply) { reply->first = 200 + input.second; });
  using Kind = ExpressionResult::Kind;
  const struct {
    int expression;
    std::vector<Value> arguments;
    std::int32_t code;
    std::int32_t first, second;
    Kind kind;
    float value;
  } cases[] = {
      {59, {}, kRequestGetMeshCount, 0, 0, Kind::kInteger, 3},
      {60, {2}, kRequestGetMeshVertexCount, 0, 2, Kind::kInteger, 102},
      {70, {2}, kRequestGetMeshFaceCount, 0, 2, Kind::kInteger, 202},
      {61, {2, 7}, kRequestGetMeshVertex, 2, 7, Kind::kFloat, 2.5f},
      {62, {2, 7}, kRequestGetMeshVertex, 2, 7, Kind::kFloat, 7.25f},
      {63, {2, 7}, kRequestGetMeshVertex, 2, 7, Kind::kFloat, -1.0f},
      {64, {}, kRequestGetMeshBoundingBox, 0, 0, Kind::kFloat, -4.0f},
      {67, {}, kRequestGetMeshBoundingBox, 1, 0, Kind::kFloat, 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // Clears the recorded calls only; the handlers installed above stay in force for all the
    // cases.
    engine_->Forget();
    const ExpressionResult result = harness_.Evaluate(c.expression, node_, c.arguments);
    ASSERT_EQ(engine_->Codes(), Codes{c.code});
    EXPECT_EQ(engine_->calls[0].input.first, c.first);
    EXPECT_EQ(engine_->calls[0].input.second, c.second);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(c.kind == Kind::kFloat ? result.AsFloat() : static_cast<float>(result.AsInteger()), c.value);
  }
}

// Without an engine the queries still read their arguments, then give 0,
// as a float where the query gives floats.
TEST_F(MeshLayerTest, QueriesWithoutAnEngineReadTheirArgumentsAndGiveZero) {
  ObjectHeader* detached = NewNode();
  using Kind = ExpressionResult::Kind;
  const struct {
    int expression;
    std::vector<Value> arguments;
    Kind kind;
  } cases[] = {{59, {}, Kind::kInteger},      {60, {2}, Kind::kInteger}, {70, {2}, Kind::kInteger},
               {61, {2, 7}, Kind::kFloat},    {63, {2, 7}, Kind::kFloat}, {66, {}, Kind::kFloat},
               {69, {}, Kind::kFloat}};
  for (const auto& c : cases) {
    // Cleared for each case, so that the size checked below counts this case's arguments alone:
    // two for expression 61, none for 59.
    harness_.runtime().tokenWords.clear();
    const ExpressionResult result = harness_.Evaluate(c.expression, detached, c.arguments);
    EXPECT_EQ(result.kind, c.kind) << c.expression;
    // Integer 0 and 0.0f have the same bits, so the word alone would not show a wrong type; that
    // is why the kind is checked as well.
    EXPECT_EQ(result.word, 0) << c.expression;
    EXPECT_EQ(harness_.runtime().tokenWords.size(), c.arguments.size()) << c.expression;
  }
  EXPECT_TRUE(engine_->calls.empty());
}

}  // namespace
}  // namespace qvx::test
