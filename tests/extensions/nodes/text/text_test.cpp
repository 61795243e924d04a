// The 3D text's own part: its text object as the shared suite runs it, and
// how the engine learns of a new font (the node dropped and added again) or
// colour (an update), and of the node's end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "extensions/nodes/text_object/text_object_suite.h"
#include "framework/edit_data.h"
#include "nodes/text/text_rows.h"
#include "nodes/text/text_run_data.h"

namespace qvx::test {

using nodes::text::TextRunData;

const TextObjectProfile kTextObjectOfText = {
    .plugin = "LumbrixTX",
    .addRequest = kRequestAddOrUpdateTextNode,
    .handleOffset = offsetof(TextRunData, handle),
    .edit = {.size = 156, .version = 1, .colour = 88, .font = 92, .transparency = 152, .text = 154},
    .fields = {.colour = offsetof(TextRunData, colour),
               .font = offsetof(TextRunData, font),
               .text = offsetof(TextRunData, text),
               .transparency = offsetof(TextRunData, transparency)},
    .rows = {.add = 0, .setText = 23, .setTransparency = 24, .text = 11, .transparency = 12},
    .changeTold = {kRequestAddOrUpdateTextNode},
};

INSTANTIATE_TEST_SUITE_P(Text, TextObjectTest, ::testing::Values(kTextObjectOfText));

namespace {

using Codes = std::vector<std::int32_t>;

class TextNodeTest : public TextObjectTest {};

// The engine takes a font only when it adds the node: a node it holds is
// dropped first; without a live engine only the font changes.
TEST_P(TextNodeTest, ANewFontAddsTheNodeAgain) {
  FakeEngine& engine = harness_.AddEngine();
  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Arial");

  ObjectHeader* added = AddedObject(engine);
  const std::uint32_t handle = nodes::text::TextOf(added).handle;
  ASSERT_NE(handle, 0u);
  setFont_(added, &font, nullptr);
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestAddOrUpdateTextNode}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_NE(engine.calls[1].input.Callback(MessageSlot::k88), nullptr);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k92), added);
  ASSERT_NE(engine.NodeOf(added), nullptr);
  EXPECT_EQ(nodes::text::TextOf(added).handle, engine.NodeOf(added)->handle);

  // An engine stored, but no handle written: only the add.
  nodes::text::TextOf(added).handle = 0;
  engine.Forget();
  setFont_(added, &font, nullptr);
  EXPECT_EQ(engine.Codes(), Codes{kRequestAddOrUpdateTextNode});

  ObjectHeader* detached = harness_.Create(EditData());
  const HFONT old = FontOf(detached);
  engine.Forget();
  setFont_(detached, &font, nullptr);
  EXPECT_NE(FontOf(detached), old);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_P(TextNodeTest, DestructionRemovesTheNodeOnceAndFreesWhatItOwns) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* node = AddedObject(engine);
  harness_.Act(23, node, {"hello"});
  const HFONT font = FontOf(node);
  engine.Forget();
  harness_.runtime().Destroy(node);
  EXPECT_EQ(engine.Codes(), Codes{kRequestRemoveNode});
  EXPECT_EQ(GetObjectType(font), 0u);
}

// The position is the edited one: the 3D text does not follow its 2D object.
TEST_P(TextNodeTest, CreationKeepsTheEditedPositionAndAFixedSize) {
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<float>(edit.data(), 20, 5.0f);
  ObjectHeader* node = harness_.Create(edit, 30, 40);
  EXPECT_EQ(nodes::text::TextOf(node).node.position, (nodes::Vector3{5, 0, 0}));
  EXPECT_EQ(node->x, 30);
  EXPECT_EQ(node->width, 32);
  EXPECT_EQ(node->height, 32);
  harness_.Handle(node);
  EXPECT_EQ(nodes::text::TextOf(node).node.position, (nodes::Vector3{5, 0, 0}));
}

// A 3D text's life against an engine: added on its one first frame, its
// text, colour and font changed by the runtime and by events, colliding
// inside the engine's callback, destroyed with its font.
TEST_P(TextNodeTest, ALifeAgainstTheEngine) {
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 0, 0, 5);
  ObjectHeader* sign = harness_.AddOtherObject();
  engine.collisionResults = {{FixedValueOf(*sign), {0, 0, 6}, {0, 0, 5.5f}}};
  std::vector<std::byte> edit = EditData("Arial", "Welcome");
  extension::WriteEditField<std::uint8_t>(edit.data(), 61, 1);   // use collisions
  extension::WriteEditField<float>(edit.data(), 64, 1.0f);       // radius x
  extension::WriteEditField<std::uint8_t>(edit.data(), 153, 1);  // auto add
  ObjectHeader* node = harness_.Create(edit);
  ASSERT_NE(node, nullptr);

  EXPECT_EQ(harness_.Handle(node), 1);
  EXPECT_EQ(engine.Codes(), Codes{kRequestAddOrUpdateTextNode});
  EXPECT_EQ(nodes::text::TextOf(node).engine, engine.object());

  constexpr int kSetText = 23;
  constexpr int kText = 11;
  engine.Forget();
  harness_.Act(kSetText, node, {"Goodbye"});
  setColour_(node, 0x0000FF);
  EXPECT_EQ(engine.Codes(), (Codes{kRequestAddOrUpdateTextNode, kRequestAddOrUpdateTextNode}));
  EXPECT_EQ(harness_.Evaluate(kText, node).text, "Goodbye");
  EXPECT_EQ(getColour_(node), 0x0000FFu);

  LOGFONTA font{};
  ASSERT_EQ(getFont_(node, &font), static_cast<std::int32_t>(sizeof font));
  font.lfWeight = FW_BOLD;
  engine.Forget();
  setFont_(node, &font, nullptr);
  EXPECT_EQ(engine.Codes(), (Codes{kRequestRemoveNode, kRequestAddOrUpdateTextNode}));
  LOGFONTA bold{};
  getFont_(node, &bold);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);

  constexpr int kHasCollided = 9;
  constexpr int kIntersectionZ = 30;
  std::vector<float> contacts;
  harness_.runtime().OnEvent(kHasCollided, [&](ObjectHeader* raiser) {
    if (harness_.Test(kHasCollided, raiser, {}, true) == 0) return;
    contacts.push_back(harness_.Evaluate(kIntersectionZ, raiser, {FixedValueOf(*sign)}).AsFloat());
  });
  engine.Forget();
  engine.CallBack(node, 0);
  EXPECT_EQ(contacts, std::vector<float>{5.5f});

  const HFONT kept = FontOf(node);
  engine.Forget();
  harness_.runtime().Destroy(node);
  EXPECT_EQ(engine.Codes(), Codes{kRequestRemoveNode});
  EXPECT_EQ(engine.NodeCount(), 0u);
  EXPECT_EQ(GetObjectType(kept), 0u);
}

INSTANTIATE_TEST_SUITE_P(Text, TextNodeTest, ::testing::Values(kTextObjectOfText));

// What the flags declare: the collision conditions are raised, "Text$("
// gives a text, and "AutoCull(" is declared a float.
TEST(TextRows, DeclareTheirKindsAndTypes) {
  using namespace nodes::text;
  for (const ConditionRow& row : kConditions) {
    EXPECT_EQ(row.flags, row.number >= 9 ? kRaisedCondition : kTestedCondition) << row.number;
  }
  for (const ExpressionRow& row : kExpressions) {
    const std::uint16_t expected = row.number == 11                                          ? kTextResult
                                   : row.number == 0 || row.number == 12 || row.number == 31 ? kIntegerResult
                                                                                             : kFloatResult;
    EXPECT_EQ(row.flags, expected) << row.text;
  }
}

}  // namespace
}  // namespace qvx::test
