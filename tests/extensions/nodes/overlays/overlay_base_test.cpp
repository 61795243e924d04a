// What the image and text overlays share: adding and removing themselves
// with their own requests, the engine they keep, the first-frame add, and
// their object's size. Each overlay runs the suite with its profile.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "nodes/overlays/image_overlay_run_data.h"
#include "nodes/overlays/text_overlay_run_data.h"

namespace qvx::test {
namespace {

using Codes = std::vector<std::int32_t>;

// What sets one overlay kind apart for the suite: its request codes, the result of Handle, where
// its run data holds the engine, byte offsets into its edit data and its row numbers. The test
// bodies take these from GetParam() and name no kind, so a kind joins the suite with one profile
// and one instantiation.
struct OverlayProfile {
  const char* plugin;
  std::int32_t add;
  std::int32_t remove;
  std::int32_t handleResult;
  std::size_t engineOffset;
  struct {
    std::uint16_t size;
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t autoAdd;
  } edit;
  // Actions, conditions and expressions are numbered apart, so add and addedToEngine can both be
  // 0. The first four go to Act, addedToEngine to Test, and width and height to Evaluate; a number
  // given to the wrong call would reach another row.
  struct {
    int add;
    int remove;
    int setWidth;
    int setHeight;
    int addedToEngine;
    int width;
    int height;
  } rows;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const OverlayProfile& profile) { return out << profile.plugin; }

// The two kinds order their edit data differently: byte 20 begins the width here and is the
// first-frame add flag in the image overlay, so no offset can be shared between the profiles.
const OverlayProfile kTextOverlay = {
    .plugin = "Lumbrix2T",
    .add = kRequestAddTextOverlay,
    .remove = kRequestRemoveTextOverlay,
    .handleResult = 1,
    .engineOffset = offsetof(nodes::text_overlay::TextOverlayRunData, engine),
    .edit = {.size = 96, .width = 20, .height = 22, .autoAdd = 24},
    .rows = {.add = 0, .remove = 1, .setWidth = 4, .setHeight = 5, .addedToEngine = 0, .width = 2, .height = 3},
};

const OverlayProfile kImageOverlay = {
    .plugin = "LumbrixIM",
    .add = kRequestAddImageOverlay,
    .remove = kRequestRemoveImageOverlay,
    .handleResult = 2,
    .engineOffset = offsetof(nodes::image_overlay::ImageOverlayRunData, engine),
    .edit = {.size = 40, .width = 22, .height = 24, .autoAdd = 20},
    .rows = {.add = 0, .remove = 1, .setWidth = 5, .setHeight = 6, .addedToEngine = 0, .width = 3, .height = 4},
};

class OverlayBaseTest : public ::testing::TestWithParam<OverlayProfile> {
 protected:
  // GetParam() is already valid in a fixture's constructor, so the harness can load the plug-in
  // there. The result is checked in SetUp because ASSERT macros cannot be used in a constructor,
  // and a fatal failure in SetUp skips the test body.
  OverlayBaseTest() : harness_(GetParam().plugin, GetParam().add, 0) {}
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << profile().plugin << ".zpx"; }

  const OverlayProfile& profile() const { return GetParam(); }
  // The flag is a single byte, 1 to add the overlay on the first frame and 0 to leave it alone.
  std::vector<std::byte> EditData(bool autoAdd = false) const {
    std::vector<std::byte> edit = NodeHarness::EditData(profile().edit.size, 1);
    edit[profile().edit.autoAdd] = std::byte{autoAdd};
    return edit;
  }
  // Reads the engine pointer by its byte offset from the start of the object, as the two kinds
  // have different run-data types. It reads the field afresh at each call, so it also shows
  // changes made by the last action.
  ObjectHeader* EngineOf(ObjectHeader* overlay) const {
    return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<std::byte*>(overlay) + profile().engineOffset);
  }
  // Both requests have the same shape: the engine in k84, the overlay in k88, and no reply message
  // handed over. Only the code differs between adding and removing.
  void ExpectOverlayRequest(const EngineCall& call, std::int32_t code, const FakeEngine& engine,
                            const ObjectHeader* overlay) const {
    EXPECT_EQ(call.code, code);
    EXPECT_EQ(call.input.Address(MessageSlot::k84), engine.object());
    EXPECT_EQ(call.input.Address(MessageSlot::k88), overlay);
    EXPECT_FALSE(call.replyPassed);
  }

  NodeHarness harness_;
};

// Only an engine object is added to or removed from; the removal keeps the
// engine, so that the overlay still names it and tells it again at its end.
TEST_P(OverlayBaseTest, AddsAndRemovesItselfKeepingTheEngine) {
  const auto& rows = profile().rows;
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData());
  ObjectHeader* other = harness_.AddOtherObject();
  // The four refused calls come before any valid one, so the checks below can demand an engine
  // still null and no request at all. The cast types the null as an object pointer, since a Value
  // is also built from a const char*.
  for (int row : {rows.add, rows.remove}) {
    harness_.Act(row, overlay, {other});
    harness_.Act(row, overlay, {static_cast<ObjectHeader*>(nullptr)});
  }
  EXPECT_EQ(EngineOf(overlay), nullptr);
  // The condition takes a Fixed Value where the actions take the object itself.
  EXPECT_EQ(harness_.Test(rows.addedToEngine, overlay, {engine.fixedValue()}), 0);
  EXPECT_TRUE(engine.calls.empty());

  harness_.Act(rows.add, overlay, {engine.object()});
  harness_.Act(rows.remove, overlay, {engine.object()});
  ASSERT_EQ(engine.calls.size(), 2u);
  ExpectOverlayRequest(engine.calls[0], profile().add, engine, overlay);
  ExpectOverlayRequest(engine.calls[1], profile().remove, engine, overlay);
  EXPECT_EQ(EngineOf(overlay), engine.object());
  EXPECT_EQ(harness_.Test(rows.addedToEngine, overlay, {engine.fixedValue()}), 1);
  EXPECT_EQ(harness_.Test(rows.addedToEngine, overlay, {FixedValueOf(*other)}), 0);

  harness_.runtime().Destroy(overlay);
  // The call list was not cleared after the add, so it holds the whole life: the add, the explicit
  // removal, and the removal sent by destruction.
  EXPECT_EQ(engine.Codes(), (Codes{profile().add, profile().remove, profile().remove}));
}

// The engine's object goes first here, while the overlay has it as its kept engine. With the order
// reversed a removal request would be sent, as the test above shows.
TEST_P(OverlayBaseTest, DestructionTellsOnlyALiveEngine) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData());
  harness_.Act(profile().rows.add, overlay, {engine.object()});
  engine.Forget();
  harness_.runtime().Destroy(engine.object());
  harness_.runtime().Destroy(overlay);
  EXPECT_TRUE(engine.calls.empty());
}

// Every engine of the first frame gets the add, in table order, and the
// last is kept; the walk is made once.
TEST_P(OverlayBaseTest, FirstFrameAddsItToEveryEngineOnce) {
  FakeEngine& first = harness_.AddEngine();
  // An object that is no engine stands between the two, so the walk has to pass over it and still
  // reach the second.
  harness_.AddOtherObject();
  FakeEngine& second = harness_.AddEngine();
  ObjectHeader* overlay = harness_.Create(EditData(true));
  ObjectHeader* alone = harness_.Create(EditData(false));

  EXPECT_EQ(harness_.Handle(overlay), profile().handleResult);
  // One call in each engine after both objects were handled shows that the overlay without the
  // flag sent nothing, though Handle gives the same result for both.
  EXPECT_EQ(harness_.Handle(alone), profile().handleResult);
  ASSERT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 1u);
  ExpectOverlayRequest(first.calls[0], profile().add, first, overlay);
  ExpectOverlayRequest(second.calls[0], profile().add, second, overlay);
  EXPECT_EQ(EngineOf(overlay), second.object());
  EXPECT_EQ(EngineOf(alone), nullptr);

  EXPECT_EQ(harness_.Handle(overlay), profile().handleResult);
  EXPECT_EQ(first.calls.size() + second.calls.size(), 2u);
}

// The size comes from the edit data sign-extended, the position from the
// creation; the size actions and expressions are the object's own, and
// nothing is told.
TEST_P(OverlayBaseTest, ObjectSizeIsItsOwn) {
  const auto& rows = profile().rows;
  FakeEngine& engine = harness_.AddEngine();
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::int16_t>(edit.data(), profile().edit.width, 320);
  // In 16 bits -2 is 0xFFFE; read without its sign it would come back as 65534.
  extension::WriteEditField<std::int16_t>(edit.data(), profile().edit.height, -2);
  ObjectHeader* overlay = harness_.Create(edit, 11, 22);
  EXPECT_EQ(overlay->x, 11);
  EXPECT_EQ(overlay->y, 22);
  EXPECT_EQ(harness_.Evaluate(rows.width, overlay).AsInteger(), 320);
  EXPECT_EQ(harness_.Evaluate(rows.height, overlay).AsInteger(), -2);

  harness_.Act(rows.add, overlay, {engine.object()});
  // Drops the add request, so that the empty list at the end speaks for the size actions alone.
  engine.Forget();
  harness_.Act(rows.setWidth, overlay, {640});
  // The fraction is cut off, not rounded: 2.9 is stored as 2.
  harness_.Act(rows.setHeight, overlay, {2.9f});
  EXPECT_EQ(overlay->width, 640);
  EXPECT_EQ(overlay->height, 2);
  EXPECT_EQ(harness_.Evaluate(rows.width, overlay).AsInteger(), 640);
  EXPECT_TRUE(engine.calls.empty());
}

// Values copies the profile during static initialisation, so the profile has to be defined above
// this line. Separate instantiations put the kind's name in front of each test's name.
INSTANTIATE_TEST_SUITE_P(TextOverlay, OverlayBaseTest, ::testing::Values(kTextOverlay));
INSTANTIATE_TEST_SUITE_P(ImageOverlay, OverlayBaseTest, ::testing::Values(kImageOverlay));

}  // namespace
}  // namespace qvx::test
