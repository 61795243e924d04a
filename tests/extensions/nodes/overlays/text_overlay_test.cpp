// The text overlay: its text object as the shared suite runs it (nothing is
// ever told: the engine reads the overlay in place), adding and removing
// itself with its own requests, the engine it keeps, and its object's size.
#include <gtest/gtest.h>

#include <vector>

#include "extensions/nodes/text_object/text_object_suite.h"
#include "framework/edit_data.h"
#include "nodes/overlays/text_overlay_run_data.h"

namespace qvx::test {

using nodes::text_overlay::TextOverlayRunData;

const TextObjectProfile kTextObjectOfOverlay = {
    .plugin = "Lumbrix2T",
    .addRequest = kReqAddTextOverlay,
    .handleOffset = 0,
    .edit = {.size = 96, .version = 1, .colour = 28, .font = 32, .transparency = 92, .text = 93},
    .fields = {.colour = offsetof(TextOverlayRunData, colour),
               .font = offsetof(TextOverlayRunData, font),
               .text = offsetof(TextOverlayRunData, text),
               .transparency = offsetof(TextOverlayRunData, transparency)},
    .rows = {.add = 0, .setText = 2, .setTransparency = 3, .text = 0, .transparency = 1},
    .changeTold = {},
};

INSTANTIATE_TEST_SUITE_P(TextOverlay, TextObjectTest, ::testing::Values(kTextObjectOfOverlay));

namespace {

using Codes = std::vector<std::int32_t>;

constexpr int kAdd = 0;
constexpr int kRemove = 1;
constexpr int kSetWidth = 4;
constexpr int kSetHeight = 5;
constexpr int kAddedToEngine = 0;
constexpr int kObjectWidth = 2;
constexpr int kObjectHeight = 3;

class TextOverlayTest : public ::testing::Test {
 protected:
  TextOverlayTest() : harness_("Lumbrix2T", kReqAddTextOverlay, 0) {}
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << "Lumbrix2T.zpx"; }

  static std::vector<std::byte> EditData(bool autoAdd = false) {
    std::vector<std::byte> edit = NodeHarness::EditData(96, 1);
    edit[24] = std::byte{autoAdd};
    return edit;
  }
  static ObjectHeader* EngineOf(ObjectHeader* overlay) {
    return reinterpret_cast<TextOverlayRunData*>(overlay)->engine;
  }
  static void ExpectOverlayRequest(const EngineCall& call, std::int32_t code, const FakeEngine& engine,
                                   const ObjectHeader* overlay) {
    EXPECT_EQ(call.code, code);
    EXPECT_EQ(call.input.Address(MessageSlot::k84), engine.object());
    EXPECT_EQ(call.input.Address(MessageSlot::k88), overlay);
    EXPECT_FALSE(call.replyPassed);
  }

  NodeHarness harness_;
};

// Only an engine object is added to or removed from; the removal keeps the
// engine, so that the overlay still names it and tells it again at its end.
TEST_F(TextOverlayTest, AddsAndRemovesItselfKeepingTheEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData());
  ObjectHeader* other = harness_.AddOtherObject();
  for (int row : {kAdd, kRemove}) {
    harness_.Act(row, overlay, {other});
    harness_.Act(row, overlay, {static_cast<ObjectHeader*>(nullptr)});
  }
  EXPECT_EQ(EngineOf(overlay), nullptr);
  EXPECT_EQ(harness_.Test(kAddedToEngine, overlay, {engine.fixedValue()}), 0);
  EXPECT_TRUE(engine.calls.empty());

  harness_.Act(kAdd, overlay, {engine.object()});
  harness_.Act(kRemove, overlay, {engine.object()});
  ASSERT_EQ(engine.calls.size(), 2u);
  ExpectOverlayRequest(engine.calls[0], kReqAddTextOverlay, engine, overlay);
  ExpectOverlayRequest(engine.calls[1], kReqRemoveTextOverlay, engine, overlay);
  EXPECT_EQ(EngineOf(overlay), engine.object());
  EXPECT_EQ(harness_.Test(kAddedToEngine, overlay, {engine.fixedValue()}), 1);
  EXPECT_EQ(harness_.Test(kAddedToEngine, overlay, {FixedValueOf(*other)}), 0);

  harness_.runtime().Destroy(overlay);
  EXPECT_EQ(engine.Codes(), (Codes{kReqAddTextOverlay, kReqRemoveTextOverlay, kReqRemoveTextOverlay}));
}

TEST_F(TextOverlayTest, DestructionTellsOnlyALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData());
  harness_.Act(kAdd, overlay, {engine.object()});
  engine.Forget();
  harness_.runtime().Destroy(engine.object());
  harness_.runtime().Destroy(overlay);
  EXPECT_TRUE(engine.calls.empty());
}

// Every engine of the first frame gets the add, in table order, and the
// last is kept; the walk is made once, and the runtime is asked to call no
// more.
TEST_F(TextOverlayTest, FirstFrameAddsItToEveryEngineOnce) {
  FakeEngine& first = harness_.AddEngine();
  harness_.AddOtherObject();
  FakeEngine& second = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData(true));
  ObjectHeader* alone = harness_.Create(EditData(false));

  EXPECT_EQ(harness_.Handle(overlay), 1);
  EXPECT_EQ(harness_.Handle(alone), 1);
  ASSERT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 1u);
  ExpectOverlayRequest(first.calls[0], kReqAddTextOverlay, first, overlay);
  ExpectOverlayRequest(second.calls[0], kReqAddTextOverlay, second, overlay);
  EXPECT_EQ(EngineOf(overlay), second.object());
  EXPECT_EQ(EngineOf(alone), nullptr);

  harness_.Handle(overlay);
  EXPECT_EQ(first.calls.size() + second.calls.size(), 2u);
}

// The size comes from the edit data sign-extended, the position from the
// creation; the size actions and expressions are the object's own, and
// nothing is told.
TEST_F(TextOverlayTest, ObjectSizeIsItsOwn) {
  FakeEngine& engine = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::int16_t>(edit.data(), 20, 320);
  extension::WriteEditField<std::int16_t>(edit.data(), 22, -2);
  ObjectHeader* overlay = harness_.Create(edit, 11, 22);
  EXPECT_EQ(overlay->x, 11);
  EXPECT_EQ(overlay->y, 22);
  EXPECT_EQ(harness_.Evaluate(kObjectWidth, overlay).AsInteger(), 320);
  EXPECT_EQ(harness_.Evaluate(kObjectHeight, overlay).AsInteger(), -2);

  harness_.Act(kAdd, overlay, {engine.object()});
  engine.Forget();
  harness_.Act(kSetWidth, overlay, {640});
  harness_.Act(kSetHeight, overlay, {2.9f});
  EXPECT_EQ(overlay->width, 640);
  EXPECT_EQ(overlay->height, 2);
  EXPECT_EQ(harness_.Evaluate(kObjectWidth, overlay).AsInteger(), 640);
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
}  // namespace qvx::test
