// The image-bank helpers the material, sky and image-overlay plug-ins share:
// reading image files, adding surfaces to the bank, the images of a Surface
// object and the deletion of the images an object added.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "images/added_images.h"
#include "images/bank_images.h"
#include "images/image_file_reading.h"
#include "images/surface_object.h"
#include "qvx/engine_protocol.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "support/image_frame.h"

namespace qvx::test {
namespace {

// Used both for the object that calls the helpers and for a Surface object of an unexpected kind.
constexpr std::uint32_t kOtherIdentifier = 0x4F544852;

// Holds the frame and an object that stands for the plug-in calling the helpers. The frame is
// declared first because object_ is made by its runtime.
class BankImagesTest : public ::testing::Test {
 protected:
  ImageFrame frame_;
  ObjectHeader* object_ = frame_.runtime().AddObject(400, kOtherIdentifier);

  // A valid surface of that size, made by a Surface object of the frame.
  cSurfaceHandle& Surface(std::int32_t width, std::int32_t height, bool alpha = false) {
    // Each call adds a new Surface object to the frame and returns a reference to its image, so
    // callers own nothing. The pixel checks below look for this colour.
    return frame_.AddSurfaceObject().AddImage(width, height, 0x00336699, alpha);
  }
  std::uint32_t References(std::uint16_t number) const {
    // An image that is no longer in the bank reads as 0 references, so tests can ask about deleted
    // numbers as well.
    const std::optional<ImageInfo> info = frame_.BankImage(number);
    return info ? info->referenceCount : 0;
  }
};

TEST(HotSpot, PlacesOfTheSurface) {
  struct Case {
    std::int32_t value;
    std::int32_t extent;
    std::int32_t expected;
  };
  // 100000 stands for the middle, by integer division: 65 gives 32. 110000 and the larger 250000
  // give the last pixel, so an extent of 64 gives 63. The other values pass unchanged, even when
  // they lie outside the surface, as 109999 and -3 show.
  const Case cases[] = {
      {100000, 64, 32}, {100000, 32, 16}, {100000, 65, 32}, {110000, 64, 63}, {110000, 32, 31},
      {250000, 64, 63}, {5, 32, 5},       {0, 64, 0},       {109999, 64, 109999}, {-3, 64, -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(images::HotSpotCoordinate(c.value, c.extent), c.expected) << c.value << " of " << c.extent;
  }
}

TEST_F(BankImagesTest, AddsACopyWithTheHotSpotAndTheDisplayDepth) {
  cSurfaceHandle& surface = Surface(64, 32);
  surface.SetTransparentColor(0x00102030);
  // The two special hot-spot values are resolved against the size of the surface: 100000 on a
  // width of 64 becomes 32, and 110000 on a height of 32 becomes 31.
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &surface, 100000, 110000);
  // A result of 0 means that no image was added. The test has to stop there, because the optional
  // returned by BankImage is dereferenced below.
  ASSERT_NE(number, 0);
  EXPECT_EQ(frame_.BankImageNumbers(), std::vector<std::int32_t>{number});
  const ImageInfo info = *frame_.BankImage(number);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 32);
  EXPECT_EQ(info.hotSpotX, 32);
  EXPECT_EQ(info.hotSpotY, 31);
  EXPECT_EQ(info.actionPointX, 0);
  EXPECT_EQ(info.actionPointY, 0);
  EXPECT_EQ(info.depthMode, std::uint8_t{kMode32Bit});
  EXPECT_EQ(info.flags, 0);
  EXPECT_EQ(info.transparentColor, 0x00102030u);
  EXPECT_EQ(info.referenceCount, 1u);
  EXPECT_EQ(frame_.BankPixel(number, 0, 0), 0x00336699u);
  // The opposite corner is read as well, which shows that the copy covers the whole 64 by 32
  // surface.
  EXPECT_EQ(frame_.BankPixel(number, 63, 31), 0x00336699u);
}

TEST_F(BankImagesTest, AnAlphaPlaneIsFlaggedAndCopied) {
  cSurfaceHandle& surface = Surface(8, 4, true);
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &surface, 0, 0);
  ASSERT_NE(number, 0);
  EXPECT_EQ(frame_.BankImage(number)->flags & kImageHasAlpha, kImageHasAlpha);
  // BankPixel reports the alpha value through this pointer, apart from the colour it returns.
  int alpha = 0;
  EXPECT_EQ(frame_.BankPixel(number, 3, 2, &alpha), 0x00336699u);
  EXPECT_EQ(alpha, 0x80);
}

// Only the depth bits of the display-mode word reach the bank: the bits
// above them would ask it for an alpha plane the surface does not have.
TEST_F(BankImagesTest, OnlyTheDepthOfTheDisplayModeWordIsPassedOn) {
  frame_.runtime().globals().displayMode = kAddAlpha | kAddTransparencyPlane | kMode32Bit;
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &Surface(2, 2), 0, 0);
  ASSERT_NE(number, 0);
  // Starts at 0 so that the -1 expected below must have been written by BankPixel, which reports
  // it for an image without an alpha plane.
  int alpha = 0;
  frame_.BankPixel(number, 1, 1, &alpha);
  EXPECT_EQ(frame_.BankImage(number)->flags, 0);
  EXPECT_EQ(alpha, -1);
}

TEST_F(BankImagesTest, AnEmptySurfaceAddsNothing) {
  cSurfaceHandle empty;
  // With no surface to copy, the result is 0 and the bank must stay as it was.
  EXPECT_EQ(images::AddSurfaceToImageBank(object_, &empty, 0, 0), 0);
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
}

TEST_F(BankImagesTest, EmbeddedFilesComeBeforeFilesOnDisk) {
  // The same path exists on disk as 6 by 3 and embedded as 5 by 7, so the size of the loaded
  // surface tells which of the two was read.
  const std::string path = frame_.WriteImageFile("wall.qvt", 6, 3, 0x11);
  frame_.embedded().Embed(path, ImageFrame::ImageFile(5, 7, 0x22));
  cSurfaceHandle surface;
  ASSERT_TRUE(images::LoadImageFileIntoSurface(object_, &surface, path.c_str(), 0));
  EXPECT_EQ(surface.GetWidth(), 5);
  EXPECT_EQ(surface.GetHeight(), 7);
  // A count of 0 shows that the embedded file was closed again after it was read.
  EXPECT_EQ(frame_.embedded().openHandles, 0);
}

TEST_F(BankImagesTest, AFileOnDiskIsReadWhenNoneIsEmbedded) {
  const std::string path = frame_.WriteImageFile("floor.qvt", 6, 3);
  cSurfaceHandle surface;
  ASSERT_TRUE(images::LoadImageFileIntoSurface(object_, &surface, path.c_str(), 0));
  EXPECT_EQ(surface.GetWidth(), 6);
  EXPECT_EQ(surface.GetHeight(), 3);
  EXPECT_EQ(frame_.embedded().openHandles, 0);
}

TEST_F(BankImagesTest, NamesThatReadNothingLeaveTheSurfaceEmpty) {
  // One character over the limit, the shortest name that must be refused for its length.
  const std::string tooLong(images::kMaxImageFileName + 1, 'a');
  frame_.embedded().Embed("notanimage.txt", {'h', 'e', 'l', 'l', 'o'});
  frame_.embedded().Embed("empty.qvt", {});
  // The cast gives all elements of the list the type const char*; a bare nullptr has a type of its
  // own and the list would not compile. The names cover a null, an empty and an overlong name, a
  // file that does not exist, one that is not an image and one without any bytes.
  for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str(), "missing.qvt",
                           "notanimage.txt", "empty.qvt"}) {
    cSurfaceHandle surface;
    EXPECT_FALSE(images::LoadImageFileIntoSurface(object_, &surface, name, 0)) << (name ? name : "null");
    EXPECT_EQ(surface.GetWidth(), 0);
  }
  // Neither the empty name nor the overlong one reached the open routine.
  EXPECT_EQ(frame_.embedded().opened, (std::vector<std::string>{"missing.qvt", "notanimage.txt", "empty.qvt"}));
  // The two embedded files that open but hold no image must be closed on the failure path too.
  EXPECT_EQ(frame_.embedded().openHandles, 0);
}

TEST_F(BankImagesTest, SurfaceObjectImagesByIndex) {
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject();
  // The image added here has index 0 and the empty one below has index 1, so the count is 2 and
  // index 2 is the first outside.
  surfaces.AddImage(3, 3, 0x00010203);
  surfaces.AddEmptyImage();
  const std::int32_t fixed = surfaces.fixedValue();
  EXPECT_NE(images::SurfaceObjectImage(object_, fixed, 0), nullptr);
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, 1), nullptr);  // holds no surface
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, 2), nullptr);  // the count
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, -1), nullptr);
  // The two calls are those for indexes 0 and 1. Index 1 has to be asked, because only the answer
  // shows that it holds no surface.
  EXPECT_EQ(surfaces.imageCalls, 2);  // the indexes outside the count are not asked
  // A fixed value that belongs to no object of the frame gives a null image.
  EXPECT_EQ(images::SurfaceObjectImage(object_, 0x7FFF0001, 0), nullptr);

  const std::uint16_t number = images::AddSurfaceObjectImageToBank(object_, fixed, 0, 0, 0);
  ASSERT_NE(number, 0);
  EXPECT_EQ(frame_.BankPixel(number, 2, 2), 0x00010203u);
  // The empty image cannot be added: the result is 0, and the bank still holds only the number
  // from before.
  EXPECT_EQ(images::AddSurfaceObjectImageToBank(object_, fixed, 1, 0, 0), 0);
  EXPECT_EQ(frame_.BankImageNumbers(), std::vector<std::int32_t>{number});
}

// Data of the test program, which no one may call.
const std::uint8_t kNotCode[16] = {};

TEST(SurfaceObjectCode, OnlyExecutableSectionsOfLoadedModulesHoldCode) {
  // The first address lies in the test program and the second in a system library, so code of any
  // loaded module must count, not just that of the caller's own.
  EXPECT_TRUE(images::IsModuleCode(reinterpret_cast<const void*>(&images::IsModuleCode)));
  EXPECT_TRUE(images::IsModuleCode(reinterpret_cast<const void*>(&GetTickCount)));
  // These bytes lie inside a loaded module but in a data section, so belonging to a module is not
  // enough.
  EXPECT_FALSE(images::IsModuleCode(kNotCode));
  // With a null name the call returns the base address of the program, where the headers lie in
  // front of its sections.
  EXPECT_FALSE(images::IsModuleCode(GetModuleHandleW(nullptr)));  // the headers
  // Heap and stack memory belongs to no module, whatever bytes it holds.
  const std::vector<std::uint8_t> heap(64, 0xCC);
  EXPECT_FALSE(images::IsModuleCode(heap.data()));
  const int onTheStack = 0;
  EXPECT_FALSE(images::IsModuleCode(&onTheStack));
  EXPECT_FALSE(images::IsModuleCode(nullptr));
}

// No identifier of the Surface object's kind is known: an object of any kind
// is asked when its record holds both routines and both are code.
TEST_F(BankImagesTest, SurfaceObjectsAreTrustedByTheirRecordAndCode) {
  // This object carries the identifier of the calling object's kind and must be accepted all the
  // same.
  FakeSurfaceObject& other = frame_.AddSurfaceObject(kOtherIdentifier);
  other.AddImage(3, 3, 0);
  EXPECT_NE(images::SurfaceObjectImage(object_, other.fixedValue(), 0), nullptr);

  FakeSurfaceObject& shortRecord = frame_.AddSurfaceObject();
  shortRecord.AddImage(3, 3, 0);
  shortRecord.CutRecordShort();
  EXPECT_EQ(images::SurfaceObjectImage(object_, shortRecord.fixedValue(), 0), nullptr);
  // Neither routine may have been called: a record too short to hold both addresses has to be
  // refused before they are read.
  EXPECT_EQ(shortRecord.countCalls + shortRecord.imageCalls, 0);
  // A negative size must count as too short. Compared as an unsigned number it would pass for a
  // very large one.
  shortRecord.object()->recordSize = -1;
  EXPECT_EQ(images::SurfaceObjectImage(object_, shortRecord.fixedValue(), 0), nullptr);

  // Breakpoints, should anything jump there.
  const std::vector<std::uint8_t> heap(64, 0xCC);
  FakeSurfaceObject& outside = frame_.AddSurfaceObject();
  outside.AddImage(3, 3, 0);
  // The address of the count routine is replaced by heap memory, then by constant data, then by
  // null. Each must be refused before any jump, or the test program itself would crash.
  outside.runData().count = reinterpret_cast<images::SurfaceObjectCountRoutine>(heap.data());
  EXPECT_EQ(images::SurfaceObjectImage(object_, outside.fixedValue(), 0), nullptr);
  outside.runData().count = reinterpret_cast<images::SurfaceObjectCountRoutine>(kNotCode);
  EXPECT_EQ(images::SurfaceObjectImage(object_, outside.fixedValue(), 0), nullptr);
  outside.runData().count = nullptr;
  EXPECT_EQ(images::SurfaceObjectImage(object_, outside.fixedValue(), 0), nullptr);
  FakeSurfaceObject& outsideImage = frame_.AddSurfaceObject();
  outsideImage.AddImage(3, 3, 0);
  outsideImage.runData().image = reinterpret_cast<images::SurfaceObjectImageRoutine>(heap.data());
  EXPECT_EQ(images::SurfaceObjectImage(object_, outsideImage.fixedValue(), 0), nullptr);
  // The count routine of this object is valid, yet it was not called either: both addresses are
  // checked before the first call.
  EXPECT_EQ(outsideImage.countCalls, 0);
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
}

// Adds a list of the images an object has put into the bank. Add only fills the bank; each test
// appends the numbers to list_ itself, which lets it list a number twice or leave one out.
class AddedImages : public BankImagesTest {
 protected:
  std::uint16_t Add() { return images::AddSurfaceToImageBank(object_, &Surface(2, 2), 0, 0); }
  images::AddedImageList list_;

  // The list's storage is released by hand. This also runs after DeleteEveryAddedImage has left
  // the list without an address, so Release has to accept that state.
  void TearDown() override { list_.Release(); }
};

// Listed twice, the image holds two references: both go.
TEST_F(AddedImages, ANumberListedTwiceIsDeletedAndReportedTwice) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t first = Add();
  const std::uint16_t second = Add();
  // Adding the image gave it one reference and this gives the second, which matches its two
  // entries in the list {first, second, first}.
  AddImageReference(frame_.mediaApp(), first);
  for (std::uint16_t number : {first, second, first}) list_.Append(number);
  // One call must remove both entries of the number and drop both references. Only the entry of
  // second remains, now at index 0, with its single reference untouched.
  EXPECT_TRUE(images::DeleteAddedBankImage(object_, list_, engine.object(), first));
  ASSERT_EQ(list_.Count(), 1u);
  EXPECT_EQ(list_.first[0], second);
  EXPECT_EQ(frame_.BankImageNumbers(), std::vector<std::int32_t>{second});
  EXPECT_EQ(References(second), 1u);
  ASSERT_EQ(engine.CountOf(kRequestNotifyImageDeleted), 2u);
  const EngineMessage& notice = engine.Last(kRequestNotifyImageDeleted).input;
  EXPECT_EQ(notice.imageNumber, first);
  EXPECT_EQ(notice.Address<ObjectHeader>(MessageSlot::k84), engine.object());
  // The notice is sent without a reply message, so no answer is expected from the engine.
  EXPECT_FALSE(engine.Last(kRequestNotifyImageDeleted).replyPassed);
}

TEST_F(AddedImages, NumbersNotAddedAreLeftAlone) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t mine = Add();
  // This image is in the bank but not in the list, so the object must not delete it. The number 0,
  // which AddSurfaceToImageBank returns on failure, is refused in the same way.
  const std::uint16_t notMine = Add();
  list_.Append(mine);
  EXPECT_FALSE(images::DeleteAddedBankImage(object_, list_, engine.object(), notMine));
  EXPECT_FALSE(images::DeleteAddedBankImage(object_, list_, engine.object(), 0));
  EXPECT_EQ(list_.Count(), 1u);
  EXPECT_EQ(References(mine), 1u);
  EXPECT_EQ(References(notMine), 1u);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(AddedImages, NoEngineOrOneThatLeftHearsNothing) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t number = Add();
  list_.Append(number);
  list_.Append(Add());
  // Without an engine the deletion still takes place; only the notice is left out.
  EXPECT_TRUE(images::DeleteAddedBankImage(object_, list_, nullptr, number));
  EXPECT_EQ(frame_.BankImageNumbers().size(), 1u);
  // The engine's object is destroyed while its address is still passed on below. The helper has to
  // notice that the object has gone: the remaining image is deleted and no request is sent.
  frame_.runtime().Destroy(engine.object());
  images::DeleteEveryAddedImage(object_, list_, engine.object());
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
  EXPECT_EQ(list_.Count(), 0u);
  EXPECT_TRUE(engine.calls.empty());
}

// Each image has gone from the bank by the time its notice arrives.
TEST_F(AddedImages, EveryImageGoesInOrderWhenTheObjectGoes) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t a = Add();
  const std::uint16_t b = Add();
  AddImageReference(frame_.mediaApp(), b);
  // The list is {b, a, b}, and b holds two references, one for each of its entries.
  for (std::uint16_t number : {b, a, b}) list_.Append(number);
  std::vector<std::uint32_t> referencesWhenTold;
  // The handler notes how many references the image has left at the moment the engine is told,
  // which the order of calls alone would not show.
  engine.OnRequest(kRequestNotifyImageDeleted, [&](const EngineMessage& notice, EngineMessage*) {
    referencesWhenTold.push_back(References(static_cast<std::uint16_t>(notice.imageNumber)));
  });
  images::DeleteEveryAddedImage(object_, list_, engine.object());
  EXPECT_TRUE(frame_.BankImageNumbers().empty());
  ASSERT_EQ(engine.CountOf(kRequestNotifyImageDeleted), 3u);
  std::vector<std::int16_t> told;
  for (const auto& call : engine.calls) told.push_back(call.input.imageNumber);
  // The message holds the number as a signed 16-bit value, so the unsigned numbers of the bank are
  // converted before they are compared.
  EXPECT_EQ(told, (std::vector<std::int16_t>{static_cast<std::int16_t>(b), static_cast<std::int16_t>(a),
                                               static_cast<std::int16_t>(b)}));
  // The first notice for b finds 1 reference left, since its second entry is still to come. The
  // notice for a finds 0, and so does the last one for b.
  EXPECT_EQ(referencesWhenTold, (std::vector<std::uint32_t>{1, 0, 0}));
  EXPECT_EQ(list_.first, nullptr);
}

}  // namespace
}  // namespace qvx::test
