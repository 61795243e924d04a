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
    .addRequest = kReqAddOrUpdateTextNode,
    .handleOffset = offsetof(TextRunData, handle),
    .edit = {.size = 156, .version = 1, .colour = 88, .font = 92, .transparency = 152, .text = 154},
    .fields = {.colour = offsetof(TextRunData, colour),
               .font = offsetof(TextRunData, font),
               .text = offsetof(TextRunData, text),
               .transparency = offsetof(TextRunData, transparency)},
    .rows = {.add = 0, .setText = 23, .setTransparency = 24, .text = 11, .transparency = 12},
    .changeTold = {kReqAddOrUpdateTextNode},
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
  ASSERT_EQ(engine.Codes(), (Codes{kReqRemoveNode, kReqAddOrUpdateTextNode}));
  EXPECT_EQ(engine.calls[0].input.Value(MessageSlot::k88), handle);
  EXPECT_NE(engine.calls[1].input.Callback(MessageSlot::k88), nullptr);
  EXPECT_EQ(engine.calls[1].input.Address(MessageSlot::k92), added);
  ASSERT_NE(engine.NodeOf(added), nullptr);
  EXPECT_EQ(nodes::text::TextOf(added).handle, engine.NodeOf(added)->handle);

  // An engine stored, but no handle written: only the add.
  nodes::text::TextOf(added).handle = 0;
  engine.Forget();
  setFont_(added, &font, nullptr);
  EXPECT_EQ(engine.Codes(), Codes{kReqAddOrUpdateTextNode});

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
  EXPECT_EQ(engine.Codes(), Codes{kReqRemoveNode});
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
