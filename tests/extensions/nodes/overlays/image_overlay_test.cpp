// The image overlay: its list of images from the edit data and from loads
// into the application's image bank, the image shown and the rectangle it
// is drawn into, the images it deletes, and EnumElts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "images/surface_object.h"
#include "nodes/overlays/image_overlay_run_data.h"
#include "qvx/images.h"
#include "support/enumerated_items.h"
#include "support/image_plugin_frame.h"

namespace qvx::test {
namespace {

using nodes::image_overlay::ImageOverlayRunData;
using nodes::image_overlay::Rectangle;
using Codes = std::vector<std::int32_t>;

// Rows.
constexpr int kAdd = 0;
constexpr int kSetCurrent = 2;
constexpr int kLoadFile = 3;
constexpr int kLoadFromOverlay = 4;
constexpr int kSetX = 7;
constexpr int kSetY = 8;
constexpr int kSetWidth = 9;
constexpr int kSetHeight = 10;
constexpr int kLoadSurfaceObject = 11;
constexpr int kCurrentIs = 1;
constexpr int kDisplayed = 0;
constexpr int kImageWidth = 1;
constexpr int kImageHeight = 2;
constexpr int kDestinationX = 5;
constexpr int kDestinationY = 6;
constexpr int kDestinationWidth = 7;
constexpr int kDestinationHeight = 8;

ImageOverlayRunData& Overlay(ObjectHeader* overlay) { return *reinterpret_cast<ImageOverlayRunData*>(overlay); }
std::vector<std::uint16_t> Images(ObjectHeader* overlay) {
  return {Overlay(overlay).images->first, Overlay(overlay).images->last};
}
std::vector<std::uint16_t> Added(ObjectHeader* overlay) {
  return {Overlay(overlay).addedImages->first, Overlay(overlay).addedImages->last};
}
std::vector<std::int32_t> RectangleOf(ObjectHeader* overlay) {
  const Rectangle& r = Overlay(overlay).destination;
  return {r.left, r.top, r.right, r.bottom};
}

// Edit data listing `images`, with the initial image and the stored count
// (the list's length by default).
std::vector<std::byte> EditData(const std::vector<std::uint16_t>& images, std::int32_t initial = -1,
                                std::optional<std::int32_t> count = std::nullopt) {
  const std::size_t size = 36 + 2 * std::max<std::size_t>(images.size(), 2);
  std::vector<std::byte> edit = NodeHarness::EditData(static_cast<std::uint16_t>(size), 1);
  extension::WriteEditField(edit.data(), 28, initial);
  extension::WriteEditField(edit.data(), 32, count.value_or(static_cast<std::int32_t>(images.size())));
  for (std::size_t i = 0; i < images.size(); ++i) extension::WriteEditField(edit.data(), 36 + 2 * i, images[i]);
  return edit;
}

class ImageOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame_.loaded()) << "LumbrixIM.zpx";
    wide_ = BankImage(64, 32);
    flat_ = BankImage(128, 16);
  }

  std::uint16_t BankImage(std::int32_t width, std::int32_t height) {
    return static_cast<std::uint16_t>(AddImage(frame_.mediaApp(), width, height, 0, 0, 0, 0, 0, 0, nullptr, nullptr));
  }
  // An overlay showing image 0 of {64 x 32, 128 x 16}.
  ObjectHeader* Showing() { return frame_.Create(EditData({wide_, flat_}, 0)); }
  std::int32_t Integer(int expression, ObjectHeader* overlay, std::vector<Value> arguments = {}) {
    return frame_.Evaluate(expression, overlay, std::move(arguments)).AsInteger();
  }

  ImagePluginFrame frame_{"LumbrixIM"};
  std::uint16_t wide_ = 0;
  std::uint16_t flat_ = 0;
};

TEST_F(ImageOverlayTest, CreationShowsTheInitialImageAtItsSize) {
  ObjectHeader* overlay = Showing();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Images(overlay), (std::vector<std::uint16_t>{wide_, flat_}));
  EXPECT_TRUE(Added(overlay).empty());
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 64, 32}));
  EXPECT_EQ(Integer(kDisplayed, overlay), 0);

  // No image, one outside the list or one the bank does not know: no size.
  const std::vector<std::byte> cases[] = {EditData({wide_, flat_}, -1), EditData({wide_, flat_}, 2),
                                          EditData({0, 999}, 1)};
  for (const auto& edit : cases) {
    ObjectHeader* unsized = frame_.Create(edit);
    EXPECT_EQ(RectangleOf(unsized), (std::vector<std::int32_t>{0, 0, 0, 0}));
  }
}

// A stored count is believed only as far as the block goes.
TEST_F(ImageOverlayTest, TheEditedCountIsBoundedByTheBlock) {
  EXPECT_EQ(Images(frame_.Create(EditData({wide_, flat_}, -1, 1000))), (std::vector<std::uint16_t>{wide_, flat_}));
  EXPECT_TRUE(Images(frame_.Create(EditData({wide_, flat_}, -1, -3))).empty());
  EXPECT_EQ(Images(frame_.Create(EditData({wide_, flat_}, -1, 1))), std::vector<std::uint16_t>{wide_});
}

TEST_F(ImageOverlayTest, TheRectangleFollowsTheImagesWhileItHasTheirNaturalSize) {
  ObjectHeader* overlay = Showing();
  frame_.Act(kSetCurrent, overlay, {1});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 128, 16}));

  frame_.Act(kSetWidth, overlay, {100});
  frame_.Act(kSetCurrent, overlay, {0});
  EXPECT_EQ(Integer(kDisplayed, overlay), 0);
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 100, 16}));

  // From no image the rectangle takes the new one's size, keeping its place.
  frame_.Act(kSetCurrent, overlay, {-1});
  frame_.Act(kSetX, overlay, {10});
  frame_.Act(kSetY, overlay, {-5});
  frame_.Act(kSetCurrent, overlay, {1});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{10, -5, 138, 11}));
}

// An index past the list is stored as it is, and then freezes the index
// until that slot exists.
TEST_F(ImageOverlayTest, AnIndexPastTheListFreezesTheIndexUntilTheSlotExists) {
  ObjectHeader* overlay = Showing();
  frame_.Act(kSetCurrent, overlay, {7});
  EXPECT_EQ(Integer(kDisplayed, overlay), 7);
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 64, 32}));
  frame_.Act(kSetCurrent, overlay, {1});
  EXPECT_EQ(Integer(kDisplayed, overlay), 7);
  EXPECT_EQ(static_cast<std::int32_t>(frame_.Test(kCurrentIs, overlay, {7})), 7);

  const std::string file = frame_.WriteImageFile("seven.qvt", 4, 4);
  frame_.Act(kLoadFile, overlay, {file.c_str(), 7, 0, 0});
  frame_.Act(kSetCurrent, overlay, {-1});
  EXPECT_EQ(static_cast<std::int32_t>(frame_.Test(kCurrentIs, overlay, {0})), -1);
}

TEST_F(ImageOverlayTest, LoadingIntoASlotGrowsTheList) {
  FakeEngine& engine = frame_.AddEngine();
  ObjectHeader* overlay = Showing();
  frame_.Act(kAdd, overlay, {engine.object()});
  engine.Forget();
  const std::string file = frame_.WriteImageFile("five.qvt", 20, 10);
  frame_.Act(kLoadFile, overlay, {file.c_str(), 5, 100000, 110000});
  const std::vector<std::uint16_t> images = Images(overlay);
  ASSERT_EQ(images.size(), 6u);
  EXPECT_EQ(images[2] | images[3] | images[4], 0);
  ASSERT_NE(images[5], 0);
  EXPECT_EQ(Added(overlay), std::vector<std::uint16_t>{images[5]});
  const ImageInfo info = *frame_.BankImage(images[5]);
  EXPECT_EQ(info.hotSpotX, 10);
  EXPECT_EQ(info.hotSpotY, 9);
  EXPECT_EQ(Integer(kImageWidth, overlay, {5}), 20);
  EXPECT_EQ(Integer(kImageHeight, overlay, {5}), 10);

  // A negative slot, or one past the highest slot, loads nothing.
  frame_.Act(kLoadFile, overlay, {file.c_str(), -1, 0, 0});
  frame_.Act(kLoadFile, overlay, {file.c_str(), nodes::image_overlay::kLastSlot + 1, 0, 0});
  EXPECT_EQ(frame_.runtime().UnreadParameters(), 0u);
  frame_.Act(kLoadFromOverlay, overlay, {1, 0, 0, 0});
  EXPECT_EQ(Images(overlay).size(), 6u);
  EXPECT_EQ(frame_.BankImageNumbers().size(), 3u);
  EXPECT_TRUE(engine.calls.empty());  // the engine reads the list in place
}

// Loads into the displayed slot keep the rectangle at each new image's size;
// the image loaded first goes (the engine hears of it) before the next is
// added, while the edit data's image stays in the bank.
TEST_F(ImageOverlayTest, LoadingIntoTheDisplayedSlotKeepsTheNaturalSize) {
  FakeEngine& engine = frame_.AddEngine();
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject();
  surfaces.AddImage(2, 6, 0x00102030);
  ObjectHeader* overlay = Showing();
  frame_.Act(kAdd, overlay, {engine.object()});
  const std::string file = frame_.WriteImageFile("first.qvt", 16, 8);
  frame_.Act(kLoadFile, overlay, {file.c_str(), 0, 0, 0});
  const std::uint16_t first = Images(overlay)[0];
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 16, 8}));
  EXPECT_TRUE(frame_.BankImage(wide_).has_value());

  std::vector<std::int32_t> bankWhenTold;
  engine.OnRequest(kRequestNotifyImageDeleted,
                   [&](const EngineMessage&, EngineMessage*) { bankWhenTold = frame_.BankImageNumbers(); });
  engine.Forget();
  frame_.Act(kLoadSurfaceObject, overlay, {surfaces.fixedValue(), 0, 0, 0, 0});
  ASSERT_EQ(engine.Codes(), Codes{kRequestNotifyImageDeleted});
  EXPECT_EQ(engine.calls[0].input.imageNumber, first);
  EXPECT_EQ(bankWhenTold, (std::vector<std::int32_t>{wide_, flat_}));
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 2, 6}));
  EXPECT_EQ(frame_.BankPixel(Images(overlay)[0], 1, 5), 0x00102030u);

  // Once the rectangle is set apart, loads leave it alone.
  frame_.Act(kSetHeight, overlay, {7});
  frame_.Act(kLoadFile, overlay, {file.c_str(), 0, 0, 0});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 2, 7}));
  frame_.runtime().Destroy(overlay);  // while the handler's vector lives
}

// A load that brings no image keeps the slot's number unless its image has
// just been deleted.
TEST_F(ImageOverlayTest, AFailedLoadKeepsNoNumberOfADeletedImage) {
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject();
  surfaces.AddEmptyImage();
  ObjectHeader* overlay = Showing();
  const std::string file = frame_.WriteImageFile("one.qvt", 4, 4);
  const std::vector<std::vector<Value>> failures = {{surfaces.fixedValue(), 0, 1, 0, 0},
                                                    {surfaces.fixedValue(), 1, 1, 0, 0},
                                                    {0, 0, 1, 0, 0}};
  for (const auto& failure : failures) {
    frame_.Act(kLoadSurfaceObject, overlay, failure);
    EXPECT_EQ(Images(overlay)[1], flat_);
    frame_.Act(kLoadFile, overlay, {file.c_str(), 1, 0, 0});
    frame_.Act(kLoadSurfaceObject, overlay, failure);
    EXPECT_EQ(Images(overlay)[1], 0);
    EXPECT_TRUE(Added(overlay).empty());
    Overlay(overlay).images->first[1] = flat_;
  }
  EXPECT_EQ(frame_.BankImageNumbers(), (std::vector<std::int32_t>{wide_, flat_}));
}

TEST_F(ImageOverlayTest, ImageSizesAreThoseOfTheSlotsWithinTheList) {
  // The bank keeps 16 bits of a size, which read as signed.
  const std::uint16_t huge = BankImage(40000, 2);
  ASSERT_NE(huge, 0);
  ObjectHeader* overlay = frame_.Create(EditData({wide_, 0, huge}));
  const struct {
    std::int32_t slot;
    std::int32_t width;
    std::int32_t height;
  } cases[] = {{0, 64, 32}, {1, 0, 0}, {2, 40000 - 65536, 2}, {3, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Integer(kImageWidth, overlay, {c.slot}), c.width) << c.slot;
    EXPECT_EQ(Integer(kImageHeight, overlay, {c.slot}), c.height) << c.slot;
  }
}

TEST_F(ImageOverlayTest, DestinationSettersMoveTheRectangle) {
  FakeEngine& engine = frame_.AddEngine();
  ObjectHeader* overlay = Showing();
  frame_.Act(kAdd, overlay, {engine.object()});
  engine.Forget();
  frame_.Act(kSetX, overlay, {100});
  frame_.Act(kSetY, overlay, {-20});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{100, -20, 164, 12}));
  frame_.Act(kSetWidth, overlay, {-30});
  frame_.Act(kSetHeight, overlay, {5});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{100, -20, 70, -15}));
  EXPECT_EQ(Integer(kDestinationX, overlay), 100);
  EXPECT_EQ(Integer(kDestinationY, overlay), -20);
  EXPECT_EQ(Integer(kDestinationWidth, overlay), -30);
  EXPECT_EQ(Integer(kDestinationHeight, overlay), 5);
  // Coordinates wrap rather than overflow.
  frame_.Act(kSetX, overlay, {0x7FFFFFFF});
  EXPECT_EQ(Integer(kDestinationWidth, overlay), -30);
  EXPECT_TRUE(engine.calls.empty());
}

// The removal goes first; then the images go in load order, each reported
// to the kept engine while it is live.
TEST_F(ImageOverlayTest, DestructionDeletesTheLoadedImagesInOrder) {
  FakeEngine& engine = frame_.AddEngine();
  ObjectHeader* overlay = Showing();
  frame_.Act(kAdd, overlay, {engine.object()});
  const std::string file = frame_.WriteImageFile("x.qvt", 2, 2);
  for (int slot : {3, 0, 1}) frame_.Act(kLoadFile, overlay, {file.c_str(), slot, 0, 0});
  const std::vector<std::uint16_t> loaded = Added(overlay);
  ASSERT_EQ(loaded.size(), 3u);
  engine.Forget();
  frame_.runtime().Destroy(overlay);
  ASSERT_EQ(engine.Codes(), (Codes{kRequestRemoveImageOverlay, kRequestNotifyImageDeleted, kRequestNotifyImageDeleted,
                                   kRequestNotifyImageDeleted}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(engine.calls[1 + i].input.imageNumber, loaded[i]);
  EXPECT_EQ(frame_.BankImageNumbers(), (std::vector<std::int32_t>{wide_, flat_}));
}

// An application's overlay: added on the first frame, redisplayed every
// frame, its images replaced while shown, and taken away.
TEST_F(ImageOverlayTest, ScenarioOfAnAnimatedOverlay) {
  FakeEngine& engine = frame_.AddEngine();
  std::vector<std::byte> edit = EditData({wide_, flat_}, 0);
  edit[20] = std::byte{1};
  ObjectHeader* overlay = frame_.Create(edit, 5, 6);
  EXPECT_EQ(frame_.Handle(overlay), 2);
  EXPECT_EQ(frame_.Handle(overlay), 2);
  ASSERT_EQ(engine.Codes(), Codes{kRequestAddImageOverlay});

  const std::string file = frame_.WriteImageFile("frame.qvt", 40, 40);
  frame_.Act(kLoadFile, overlay, {file.c_str(), 2, 0, 0});
  for (std::int32_t shown : {1, 2, 0}) frame_.Act(kSetCurrent, overlay, {shown});
  EXPECT_EQ(RectangleOf(overlay), (std::vector<std::int32_t>{0, 0, 64, 32}));
  EXPECT_EQ(static_cast<std::int32_t>(frame_.Test(kCurrentIs, overlay, {0})), 0);

  frame_.runtime().Destroy(overlay);
  EXPECT_EQ(engine.Codes(), (Codes{kRequestAddImageOverlay, kRequestRemoveImageOverlay, kRequestNotifyImageDeleted}));
  EXPECT_EQ(frame_.BankImageNumbers(), (std::vector<std::int32_t>{wide_, flat_}));
}

// EnumElts: the listed numbers in order, rewritten in place; a failure
// undoes those before it, last first.
TEST_F(ImageOverlayTest, EnumEltsWalksTheListedImages) {
  const auto enumerate = [&](std::vector<std::byte>& edit, std::size_t failAt) {
    return EnumeratedItems::Run(frame_.plugin(), &frame_.runtime().globals(), edit, failAt);
  };
  const std::vector<ItemCall>& itemCalls = EnumeratedItems::calls;
  std::vector<std::byte> edit = EditData({1, 2, 3});
  EXPECT_EQ(enumerate(edit, 0), 0);
  EXPECT_EQ(itemCalls, (std::vector<ItemCall>{{36, false}, {38, false}, {40, false}}));
  EXPECT_EQ(extension::ReadEditField<std::uint16_t>(edit.data(), 40), 103);

  EXPECT_EQ(enumerate(edit, 3), 77);
  EXPECT_EQ(itemCalls, (std::vector<ItemCall>{
                           {36, false}, {38, false}, {40, false}, {38, true}, {36, true}}));

  std::vector<std::byte> overstated = EditData({1, 2}, -1, 40000);
  EXPECT_EQ(enumerate(overstated, 0), 0);
  EXPECT_EQ(itemCalls.size(), 2u);
  std::vector<std::byte> none = EditData({1, 2}, -1, 0);
  EXPECT_EQ(enumerate(none, 1), 0);
  EXPECT_TRUE(itemCalls.empty());
}

}  // namespace
}  // namespace qvx::test
