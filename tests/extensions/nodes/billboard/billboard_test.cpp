// The billboard's own part: its size, vertex colours and alphas, its one
// material, the rotation and scale it does not have, the setters that spare
// the engine an unchanged value, and the conversion of its older edit data.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "nodes/billboard/billboard_rows.h"
#include "nodes/billboard/billboard_run_data.h"

namespace qvx::test {
namespace {

using nodes::billboard::BillboardOf;
using nodes::billboard::BillboardRunData;
using Codes = std::vector<std::int32_t>;

// Runs a billboard's actions, conditions and expressions by row number and compares its run data
// with the requests a fake engine records. Most tests first add the billboard to an engine and
// then clear the record, so that only the step under test is left in it. A second fixture has no
// object at all: it hands older edit data to the plug-in's conversion function and reads the block
// that comes back. The last test joins the parts, from the first frame through events and a
// collision callback to destruction.
constexpr int kAdd = 0;
constexpr int kSetVisibility = 14;
constexpr int kLoadMaterial = 23;
constexpr int kSetPosition = 39;
constexpr int kHasMaterial = 7;
constexpr int kIsMaterial = 8;
constexpr int kLoadedMaterial = 11;

class BillboardTest : public ::testing::Test {
 protected:
  BillboardTest() : harness_("LumbrixBI", kRequestAddOrUpdateBillboardNode, offsetof(BillboardRunData, handle)) {}
  // The check sits here and not in the constructor because a fatal assertion cannot be used in a
  // constructor; when it fails, the test body does not run.
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << "LumbrixBI.zpx"; }

  // 116 bytes at version 2 is the current layout, the one the conversion tests expect as their
  // result.
  static std::vector<std::byte> EditData() { return NodeHarness::EditData(116, 2); }
  // Adding sends a request of its own, so the record is cleared before the billboard is handed to
  // the test.
  ObjectHeader* AddedBillboard(FakeEngine& engine) {
    ObjectHeader* billboard = harness_.Create(EditData());
    harness_.Act(kAdd, billboard, {engine.object()});
    engine.Forget();
    return billboard;
  }

  NodeHarness harness_;
};

TEST_F(BillboardTest, CreationTakesTheBillboardsSettingsAsEdited) {
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<float>(edit.data(), 32, 99.0f);  // the editor's position: not read
  // Width and height are floats at 88 and 92. A negative height is kept as it is.
  extension::WriteEditField<float>(edit.data(), 88, 64.0f);
  extension::WriteEditField<float>(edit.data(), 92, -32.0f);
  extension::WriteEditField<std::uint32_t>(edit.data(), 96, 0x00FF0000);
  // Above 255 on purpose: creation stores the alphas as edited, while the alpha setters limit
  // theirs to 0 to 255.
  extension::WriteEditField<std::int16_t>(edit.data(), 100, 300);
  extension::WriteEditField<std::uint32_t>(edit.data(), 104, 0x000000FF);
  extension::WriteEditField<std::int16_t>(edit.data(), 108, -1);
  ObjectHeader* billboard = harness_.Create(edit, 5, 6);
  ASSERT_NE(billboard, nullptr);
  const BillboardRunData& b = BillboardOf(billboard);
  EXPECT_EQ(b.width, 64.0f);
  EXPECT_EQ(b.height, -32.0f);
  EXPECT_EQ(b.top.colour, 0x00FF0000u);
  EXPECT_EQ(b.top.alpha, 300);
  EXPECT_EQ(b.bottom.colour, 0x000000FFu);
  EXPECT_EQ(b.bottom.alpha, -1);
  EXPECT_EQ(b.material, 0);
  // This is the width in the object's header, which stays 0 and is separate from the billboard's
  // own width of 64.
  EXPECT_EQ(billboard->width, 0);
  for (std::uint8_t byte : b.neverWritten) EXPECT_EQ(byte, 0);
  // The alpha expressions return the stored number without limiting it, so 300 and -1 come back
  // unchanged.
  EXPECT_EQ(harness_.Evaluate(15, billboard).AsInteger(), 300);
  EXPECT_EQ(harness_.Evaluate(17, billboard).AsInteger(), -1);
  EXPECT_EQ(harness_.Evaluate(14, billboard).AsInteger(), 0x00FF0000);
  EXPECT_EQ(harness_.Evaluate(13, billboard).AsFloat(), -32.0f);
}

// Size, coordinates, position and visibility spare the engine a value it
// has; colours and alphas always tell it. A NaN is never the stored value.
TEST_F(BillboardTest, SettersTellTheEngineAsTheirRowsSay) {
  // A NaN compares unequal even to itself, so a setter that looks for a change finds one each
  // time.
  const float nan = std::nanf("");
  using Check = std::function<bool(const BillboardRunData&)>;
  const struct {
    std::string name;
    int row;
    std::vector<Value> parameters;
    // The colour rows take their value from this word and read no parameters; the other rows leave
    // it 0.
    Word p1;
    bool sent;
    // A predicate instead of an expected value, because a stored NaN could not be checked with ==.
    Check stored;
  } cases[] = {
      {"same width", 24, {8.0f}, 0, false, [](const auto& b) { return b.width == 8.0f; }},
      {"new width", 24, {9.5f}, 0, true, [](const auto& b) { return b.width == 9.5f; }},
      {"NaN width", 24, {nan}, 0, true, [](const auto& b) { return std::isnan(b.width); }},
      {"same height", 25, {4.0f}, 0, false, [](const auto& b) { return b.height == 4.0f; }},
      {"new height", 25, {-4.0f}, 0, true, [](const auto& b) { return b.height == -4.0f; }},
      {"same x", 3, {1.0f}, 0, false, [](const auto& b) { return b.position[0] == 1.0f; }},
      {"new z", 5, {7.0f}, 0, true, [](const auto& b) { return b.position[2] == 7.0f; }},
      {"same position", kSetPosition, {1.0f, 2.0f, 3.0f}, 0, false,
       [](const auto& b) { return b.position == nodes::Vector3{1, 2, 3}; }},
      {"position with a new z", kSetPosition, {1.0f, 2.0f, 5.0f}, 0, true,
       [](const auto& b) { return b.position == nodes::Vector3{1, 2, 5}; }},
      {"visibility 5 when visible", kSetVisibility, {5}, 0, false, [](const auto& b) { return b.visible == 1; }},
      {"visibility 0 when visible", kSetVisibility, {0}, 0, true, [](const auto& b) { return b.visible == 0; }},
      {"same top colour", 26, {}, 0x00112233, true, [](const auto& b) { return b.top.colour == 0x00112233; }},
      {"bottom colour", 28, {}, 0x00445566, true, [](const auto& b) { return b.bottom.colour == 0x00445566; }},
      {"top alpha 300", 27, {300}, 0, true, [](const auto& b) { return b.top.alpha == 255; }},
      {"top alpha -4", 27, {-4}, 0, true, [](const auto& b) { return b.top.alpha == 0; }},
      {"bottom alpha 128", 29, {128}, 0, true, [](const auto& b) { return b.bottom.alpha == 128; }},
  };
  FakeEngine& engine = harness_.AddEngine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new billboard for each case, so that no case inherits what an earlier setter stored.
    ObjectHeader* billboard = AddedBillboard(engine);
    BillboardRunData& b = BillboardOf(billboard);
    // Written straight into the run data, so no request goes out. These are the values the "same"
    // cases repeat: a width of 8 finds 8 and stays silent, while 9.5 is sent.
    b.width = 8.0f;
    b.height = 4.0f;
    b.position = {1, 2, 3};
    // The visibility setter turns a nonzero value into 1 before comparing, so 5 equals this 1 and
    // nothing is sent.
    b.visible = 1;
    b.top.colour = 0x00112233;
    harness_.runtime().SetParameters(c.parameters);
    // Run directly because the row needs its first word as well; the parameters have to be set
    // beforehand.
    harness_.runtime().RunAction(harness_.infos().actions[c.row], billboard, c.p1);
    // For the alphas this shows the limits: 300 is stored as 255, -4 as 0, and 128 as it is.
    EXPECT_TRUE(c.stored(b));
    EXPECT_EQ(engine.Codes(), c.sent ? Codes{kRequestAddOrUpdateBillboardNode} : Codes{});
    if (c.sent) {
      EXPECT_EQ(engine.calls[0].input.Address(MessageSlot::k92), billboard);
      EXPECT_NE(engine.calls[0].input.Callback(MessageSlot::k88), nullptr);
    }
    // A setter that finds its value unchanged must still read all its parameters; the position
    // setter reads three either way.
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
    harness_.runtime().Destroy(billboard);
    // Destroying an added billboard sends a removal request, so the record is cleared after it and
    // not before.
    engine.Forget();
  }
}

// A new material, or 0 while one is loaded, reaches a live engine's slot 0
// and is kept; everything else changes nothing and sends nothing.
TEST_F(BillboardTest, LoadingTheMaterialTellsOnlyALiveEngineOfAChange) {
  FakeEngine& engine = harness_.AddEngine();
  const struct {
    std::string name;
    bool live;
    // The material in place before the action runs; kept is the one expected afterwards.
    std::int32_t loaded;
    std::int32_t value;
    std::int32_t kept;
    bool sent;
  } cases[] = {
      {"new", true, 0, 0x10003, 0x10003, true},         {"another", true, 0x10003, 0x20004, 0x20004, true},
      {"the loaded one", true, 0x10003, 0x10003, 0x10003, false},
      {"0 while loaded", true, 0x10003, 0, 0, true},    {"0 while none", true, 0, 0, 0, false},
      {"negative", true, 0x10003, -1, 0x10003, false}, {"new, detached", false, 0, 0x10003, 0, false},
      {"0, detached", false, 0x10003, 0, 0x10003, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A detached billboard is one that was created but never added, so it has no engine to tell,
    // although one exists.
    ObjectHeader* billboard = c.live ? AddedBillboard(engine) : harness_.Create(EditData());
    // Set directly, without the action, so the engine has not been told of it.
    BillboardOf(billboard).material = c.loaded;
    harness_.Act(kLoadMaterial, billboard, {c.value});
    EXPECT_EQ(BillboardOf(billboard).material, c.kept);
    // Must be fatal: the lines below read the first call, which does not exist if the list is
    // empty.
    ASSERT_EQ(engine.Codes(), c.sent ? Codes{kRequestLoadMaterialIntoSlot} : Codes{});
    if (c.sent) {
      const EngineCall& call = engine.calls[0];
      EXPECT_EQ(call.input.first, 0);
      EXPECT_EQ(call.input.Value(MessageSlot::k92), static_cast<std::uint32_t>(c.value));
      EXPECT_EQ(call.input.Value(MessageSlot::k88), BillboardOf(billboard).handle);
      // The request passes no reply object, so the material is kept without an answer from the
      // engine.
      EXPECT_FALSE(call.replyPassed);
    }
    EXPECT_EQ(harness_.Test(kHasMaterial, billboard), c.kept != 0 ? 1 : 0);
    // With no material loaded, kept is 0 and a comparison with 0 is still true, although the
    // condition one line up answers 0.
    EXPECT_EQ(harness_.Test(kIsMaterial, billboard, {c.kept}), 1);
    EXPECT_EQ(harness_.Test(kIsMaterial, billboard, {c.kept + 1}), 0);
    EXPECT_EQ(harness_.Evaluate(kLoadedMaterial, billboard).AsInteger(), c.kept);
    harness_.runtime().Destroy(billboard);
    engine.Forget();
  }
}

// Rotation and scale rows change nothing, read nothing and send nothing;
// their expressions give 0.0 as floats. "AutoCull(" gives the integer mode.
TEST_F(BillboardTest, HasNoRotationAndNoScale) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* billboard = AddedBillboard(engine);
  std::vector<std::byte> before(sizeof(BillboardRunData));
  // The copy starts at the object itself and spans the whole run data, so a change to any byte of
  // it is caught below.
  std::memcpy(before.data(), billboard, before.size());
  for (int row : {6, 7, 8, 9, 10, 11, 40, 41}) {
    harness_.Act(row, billboard, {1.0f, 2.0f, 3.0f});
    // All three parameters are still waiting, which shows that the row did not read even one.
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 3u) << row;
  }
  EXPECT_EQ(std::memcmp(before.data(), billboard, before.size()), 0);
  for (int row : {4, 5, 6, 7, 8, 9, 21, 22, 23, 24, 25, 26}) {
    const ExpressionResult result = harness_.Evaluate(row, billboard);
    // The kind is checked besides the value because an integer 0 would be a different result to
    // the caller.
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat) << row;
    EXPECT_EQ(result.AsFloat(), 0.0f) << row;
  }
  BillboardOf(billboard).culling = 3;
  const ExpressionResult culling = harness_.Evaluate(10, billboard);
  // The result is an integer at run time although the row's flags declare a float; the table test
  // further down pins the declared type.
  EXPECT_EQ(culling.kind, ExpressionResult::Kind::kInteger);
  EXPECT_EQ(culling.AsInteger(), 3);
  EXPECT_TRUE(engine.calls.empty());
}

class BillboardEditDataTest : public ::testing::Test {
 protected:
  using Update = HGLOBAL(QVX_STDCALL*)(RuntimeGlobals*, std::byte*);

  // The converted block, or nothing when the plug-in gave none.
  std::vector<std::byte> Convert(std::vector<std::byte>& edit) {
    // A null handle means that the plug-in had nothing to convert.
    const HGLOBAL handle = update_(&globals_, edit.data());
    if (handle == nullptr) return {};
    const auto* block = static_cast<const std::byte*>(GlobalLock(handle));
    // GlobalSize may report more than was requested, so the copy can be longer than 116 bytes and
    // the test asks only for at least that many.
    const std::vector<std::byte> converted(block, block + GlobalSize(handle));
    GlobalUnlock(handle);
    // The caller owns the returned block, so it is freed here, after its bytes have been copied.
    GlobalFree(handle);
    return converted;
  }

  // Must be declared before the function pointer, which is bound from it, and so is also destroyed
  // after it.
  PluginModule plugin_{"LumbrixBI"};
  Update update_ = plugin_.Bind<Update>("UpdateEditStructure");
  RuntimeGlobals globals_{};
};

// The stored size decides how much is kept: version 1 of 112 bytes or more
// keeps every field, a shorter block leaves zero past its end; versions 0
// and 1 get no transposition, later ones keep theirs.
TEST_F(BillboardEditDataTest, OlderVersionsBecomeVersionTwo) {
  ASSERT_NE(update_, nullptr);
  const struct {
    std::uint32_t version;
    std::uint32_t size;
    std::int16_t transposition;
  } cases[] = {{1, 116, 0}, {1, 112, 0}, {0, 60, 0}, {1, 200, 0}, {3, 116, 5}};
  // Each case must come out as 116 bytes of version 2: the 200-byte block is cut down, and version
  // 3 is set to 2 as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.size << " bytes");
    // The buffer is 200 bytes whatever size is stated, so reading past a stated 60 finds the
    // pattern and not zeros.
    std::vector<std::byte> edit(200);
    // Each byte holds its own index, which is never zero here, so a shifted, missing or surplus
    // byte is noticed.
    for (std::size_t i = 20; i < edit.size(); ++i) edit[i] = static_cast<std::byte>(i);
    // Written over the pattern in every case; only the version 3 block may keep it, and versions 0
    // and 1 get 0 even when their block reaches this far.
    extension::WriteEditField<std::int16_t>(edit.data(), 112, 5);
    extension::WriteEditField(edit.data(), 0, c.size);
    extension::WriteEditField(edit.data(), 8, c.version);
    const std::vector<std::byte> converted = Convert(edit);
    ASSERT_GE(converted.size(), 116u);
    EXPECT_EQ(extension::ReadEditField<std::uint32_t>(converted.data(), 0), 116u);
    EXPECT_EQ(extension::ReadEditField<std::uint32_t>(converted.data(), 8), 2u);
    EXPECT_EQ(extension::ReadEditField<std::int16_t>(converted.data(), 112), c.transposition);
    for (std::size_t i = 20; i < 112; ++i) {
      // With a stated size of 60, byte 59 is copied as 59 and byte 60 must be 0.
      EXPECT_EQ(converted[i], i < c.size ? edit[i] : std::byte{0}) << i;
    }
  }

  std::vector<std::byte> current = NodeHarness::EditData(116, 2);
  // Edit data already at version 2 yields no new block.
  EXPECT_TRUE(Convert(current).empty());
}

// What the flags declare: the collision conditions are raised, and
// "AutoCull(" is declared a float.
TEST(BillboardRows, DeclareTheirKindsAndTypes) {
  using namespace nodes::billboard;
  for (const ConditionRow& row : kConditions) {
    // The split is at row 11: lower rows are tested by the program, the others are raised.
    EXPECT_EQ(row.flags, row.number >= 11 ? kRaisedCondition : kTestedCondition) << row.number;
  }
  for (const ExpressionRow& row : kExpressions) {
    // Row 10 is left out although it yields an integer at run time; it has to be declared a float.
    const bool integer = row.number == 0 || row.number == 11 || (row.number >= 14 && row.number <= 17) ||
                         row.number == 39;
    EXPECT_EQ(row.flags, integer ? kIntegerResult : kFloatResult) << row.text;
  }
}

// A billboard's life against an engine: added on its first frame and
// following its 2D object with an update each frame, resized and given a
// material by events, colliding inside the engine's callback, destroyed.
TEST_F(BillboardTest, ALifeAgainstTheEngine) {
  FakeEngine& engine = harness_.AddEngine();
  // The engine's answer when the collision callback asks where the node is.
  engine.ReplyVector(kRequestGetAbsolutePosition, 30, 40, 0);
  ObjectHeader* tree = harness_.AddOtherObject();
  engine.collisionResults = {{FixedValueOf(*tree), {31, 40, 0}, {30.5f, 40, 0}}};
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::uint8_t>(edit.data(), 61, 1);   // use collisions
  extension::WriteEditField<float>(edit.data(), 64, 1.0f);       // radius x
  extension::WriteEditField<float>(edit.data(), 88, 16.0f);      // width
  extension::WriteEditField<std::uint8_t>(edit.data(), 110, 1);  // auto add
  extension::WriteEditField<std::int16_t>(edit.data(), 112, 1);  // 2dx -> 3dx, 2dy -> 3dy
  ObjectHeader* billboard = harness_.Create(edit, 30, 40);
  ASSERT_NE(billboard, nullptr);

  EXPECT_EQ(harness_.Handle(billboard), 2);
  // The first frame sends two requests of the same kind: the add and then that frame's update.
  EXPECT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdateBillboardNode, kRequestAddOrUpdateBillboardNode}));
  EXPECT_NE(BillboardOf(billboard).handle, 0u);
  // Transposition 1 carries the object's 2D place 30, 40 into x and y and leaves z at 0.
  EXPECT_EQ(BillboardOf(billboard).position, (nodes::Vector3{30, 40, 0}));

  constexpr int kSetWidth = 24;
  constexpr int kWidth = 12;
  engine.Forget();
  // 16 is the width from the edit data, so this sends nothing; of the three actions, only the next
  // two reach the engine.
  harness_.Act(kSetWidth, billboard, {16.0f});
  harness_.Act(kSetWidth, billboard, {24.0f});
  harness_.Act(kLoadMaterial, billboard, {0x20001});
  EXPECT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdateBillboardNode, kRequestLoadMaterialIntoSlot}));
  EXPECT_EQ(harness_.Evaluate(kWidth, billboard).AsFloat(), 24.0f);
  EXPECT_EQ(harness_.Evaluate(kLoadedMaterial, billboard).AsInteger(), 0x20001);

  constexpr int kHasCollided = 11;
  constexpr int kLastCollision = 39;
  std::vector<std::int32_t> others;
  // The handler runs while the callback is still at work, so the last collision is read during the
  // event that raised it.
  harness_.runtime().OnEvent(kHasCollided, [&](ObjectHeader* raiser) {
    if (harness_.Test(kHasCollided, raiser, {}, true) == 0) return;
    others.push_back(harness_.Evaluate(kLastCollision, raiser).AsInteger());
  });
  engine.Forget();
  engine.CallBack(billboard, 0);
  EXPECT_EQ(others, Codes{FixedValueOf(*tree)});
  // The callback asks for the absolute position first and tests for collisions after that.
  EXPECT_EQ(engine.Codes(), (Codes{kRequestGetAbsolutePosition, kRequestTestNodeCollisions}));

  billboard->x = 50;
  engine.Forget();
  harness_.Handle(billboard);
  EXPECT_EQ(BillboardOf(billboard).position[0], 50.0f);
  // One request now and not two, because the billboard is already added and the frame only updates
  // it.
  EXPECT_EQ(engine.Codes(), Codes{kRequestAddOrUpdateBillboardNode});
  engine.Forget();
  harness_.runtime().Destroy(billboard);
  EXPECT_EQ(engine.Codes(), Codes{kRequestRemoveNode});
  EXPECT_EQ(engine.NodeCount(), 0u);
}

}  // namespace
}  // namespace qvx::test
