// The image-bank helpers the material, sky and image-overlay plug-ins share:
// reading image files, adding surfaces to the bank, the images of a Surface
// object and the deletion of the images an object added.
#include <gtest/gtest.h>

#include <string>

#include "images/added_images.h"
#include "images/bank_images.h"
#include "images/image_file_reading.h"
#include "images/surface_object.h"
#include "qvx/engine_protocol.h"
#include "support/image_frame.h"

namespace qvx::test {
namespace {

constexpr std::uint32_t kOtherIdentifier = 0x4F544852;

class BankImagesTest : public ::testing::Test {
 protected:
  ImageFrame frame_;
  ObjectHeader* object_ = frame_.runtime().AddObject(400, kOtherIdentifier);
  FakeImageBankLog& bank_ = FakeImageBank();

  // A valid surface of that size, made by a Surface object of the frame.
  cSurfaceHandle& Surface(std::int32_t width, std::int32_t height, bool alpha = false) {
    return frame_.AddSurfaceObject(images::kSurfaceObjectIdentifier).AddImage(width, height, 0x00336699, alpha);
  }

  // The colour of a pixel of a bank image, and its alpha when it has a plane.
  COLORREF32 BankPixel(std::uint16_t number, std::int32_t x, std::int32_t y, int* alpha = nullptr) {
    cSurfaceHandle image;
    EXPECT_TRUE(GetImageSurface(frame_.mediaApp(), number, &image, 0));
    COLORREF32 colour = 0;
    image.GetPixel(x, y, &colour);
    if (alpha != nullptr) {
      *alpha = image.HasAlphaChannel() ? image.GetAlphaBuffer()[y * image.GetAlphaPitch() + x] : -1;
    }
    ReleaseImageSurface(&image);
    return colour;
  }
};

TEST(HotSpot, PlacesOfTheSurface) {
  struct Case {
    std::int32_t value;
    std::int32_t extent;
    std::int32_t expected;
  };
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
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &surface, 100000, 110000);
  ASSERT_NE(number, 0);
  ASSERT_EQ(bank_.addCount, 1);
  const FakeImageBankLog::Added& added = bank_.adds[0];
  EXPECT_EQ(added.width, 64);
  EXPECT_EQ(added.height, 32);
  EXPECT_EQ(added.hotSpotX, 32);
  EXPECT_EQ(added.hotSpotY, 31);
  EXPECT_EQ(added.actionPointX, 0);
  EXPECT_EQ(added.actionPointY, 0);
  EXPECT_EQ(added.flags, kMode32Bit);
  EXPECT_FALSE(added.withPixels);
  EXPECT_EQ(added.transparentColour, surface.GetTransparentColor());
  EXPECT_EQ(bank_.lastApp, frame_.mediaApp());
  EXPECT_EQ(BankPixel(number, 10, 20), 0x00336699u);
}

TEST_F(BankImagesTest, AnAlphaPlaneIsFlaggedAndCopied) {
  cSurfaceHandle& surface = Surface(8, 4, true);
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &surface, 0, 0);
  ASSERT_NE(number, 0);
  EXPECT_EQ(bank_.adds[0].flags, kMode32Bit | kImageHasAlpha);
  int alpha = 0;
  BankPixel(number, 3, 2, &alpha);
  EXPECT_EQ(alpha, 0x80);
}

TEST_F(BankImagesTest, TheDepthComesFromTheDisplayModeWord) {
  frame_.runtime().globals().displayMode = 0x10 | kMode16Bit;
  images::AddSurfaceToImageBank(object_, &Surface(2, 2), 0, 0);
  EXPECT_EQ(bank_.adds[0].flags, kMode16Bit);
}

TEST_F(BankImagesTest, AnEmptySurfaceAddsNothing) {
  cSurfaceHandle empty;
  EXPECT_EQ(images::AddSurfaceToImageBank(object_, &empty, 0, 0), 0);
  EXPECT_EQ(bank_.adds[0].number, 0);
}

TEST_F(BankImagesTest, AnImageWhoseSurfaceTheBankWithholdsStaysBlankAndIsKept) {
  bank_.refuseSurfaces = 1;
  const std::uint16_t number = images::AddSurfaceToImageBank(object_, &Surface(4, 4), 0, 0);
  bank_.refuseSurfaces = 0;
  EXPECT_NE(number, 0);
  ImageInfo info{};
  EXPECT_TRUE(GetImageInfo(frame_.mediaApp(), number, &info));
}

TEST_F(BankImagesTest, EmbeddedFilesComeBeforeFilesOnDisk) {
  const std::string path = frame_.WriteImageFile("wall.qvt", 6, 3, 0x11);
  frame_.embedded().Embed(path, ImageFrame::ImageFile(5, 7, 0x22));
  cSurfaceHandle surface;
  ASSERT_TRUE(images::LoadImageFileIntoSurface(object_, &surface, path.c_str(), 0));
  EXPECT_EQ(surface.GetWidth(), 5);
  EXPECT_EQ(surface.GetHeight(), 7);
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
  const std::string tooLong(images::kMaxImageFileName + 1, 'a');
  frame_.embedded().Embed("notanimage.txt", {'h', 'e', 'l', 'l', 'o'});
  frame_.embedded().Embed("empty.qvt", {});
  for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str(), "missing.qvt",
                           "notanimage.txt", "empty.qvt"}) {
    cSurfaceHandle surface;
    EXPECT_FALSE(images::LoadImageFileIntoSurface(object_, &surface, name, 0)) << (name ? name : "null");
    EXPECT_EQ(surface.GetWidth(), 0);
  }
  // Neither the empty name nor the overlong one reached the open routine.
  EXPECT_EQ(frame_.embedded().opened, (std::vector<std::string>{"missing.qvt", "notanimage.txt", "empty.qvt"}));
  EXPECT_EQ(frame_.embedded().openHandles, 0);
}

TEST_F(BankImagesTest, SurfaceObjectImagesByIndex) {
  FakeSurfaceObject& surfaces = frame_.AddSurfaceObject(images::kSurfaceObjectIdentifier);
  surfaces.AddImage(3, 3, 0x00010203);
  surfaces.AddEmptyImage();
  const std::int32_t fixed = surfaces.fixedValue();
  EXPECT_NE(images::SurfaceObjectImage(object_, fixed, 0), nullptr);
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, 1), nullptr);  // holds no surface
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, 2), nullptr);  // the count
  EXPECT_EQ(images::SurfaceObjectImage(object_, fixed, -1), nullptr);
  EXPECT_EQ(surfaces.imageCalls, 2);  // the indexes outside the count are not asked
  EXPECT_EQ(images::SurfaceObjectImage(object_, 0x7FFF0001, 0), nullptr);

  const std::uint16_t number = images::AddSurfaceObjectImageToBank(object_, fixed, 0, 0, 0);
  ASSERT_NE(number, 0);
  EXPECT_EQ(BankPixel(number, 2, 2), 0x00010203u);
  EXPECT_EQ(images::AddSurfaceObjectImageToBank(object_, fixed, 1, 0, 0), 0);
  EXPECT_EQ(bank_.addCount, 1);
}

TEST_F(BankImagesTest, ObjectsOfAnotherKindAreNeverCalled) {
  FakeSurfaceObject& impostor = frame_.AddSurfaceObject(kOtherIdentifier);
  impostor.AddImage(3, 3, 0);
  EXPECT_EQ(images::SurfaceObjectImage(object_, impostor.fixedValue(), 0), nullptr);
  EXPECT_EQ(impostor.countCalls + impostor.imageCalls, 0);
}

class AddedImages : public BankImagesTest {
 protected:
  std::uint16_t Add() { return images::AddSurfaceToImageBank(object_, &Surface(2, 2), 0, 0); }
  images::AddedImageList list_;

  void TearDown() override { list_.Release(); }
};

TEST_F(AddedImages, ANumberListedTwiceIsDeletedAndReportedTwice) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t first = Add();
  const std::uint16_t second = Add();
  for (std::uint16_t number : {first, second, first}) list_.Append(number);
  EXPECT_TRUE(images::DeleteAddedBankImage(object_, list_, engine.object(), first));
  ASSERT_EQ(list_.Count(), 1u);
  EXPECT_EQ(list_.first[0], second);
  EXPECT_EQ(bank_.deletionCount, 2);
  ASSERT_EQ(engine.CountOf(kReqNotifyImageDeleted), 2u);
  const EngineMessage& notice = engine.Last(kReqNotifyImageDeleted).input;
  EXPECT_EQ(notice.imageNumber, first);
  EXPECT_EQ(notice.Address<ObjectHeader>(MessageSlot::k84), engine.object());
  EXPECT_FALSE(engine.Last(kReqNotifyImageDeleted).replyPassed);
}

TEST_F(AddedImages, NumbersNotAddedAreLeftAlone) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t mine = Add();
  const std::uint16_t notMine = Add();
  list_.Append(mine);
  EXPECT_FALSE(images::DeleteAddedBankImage(object_, list_, engine.object(), notMine));
  EXPECT_FALSE(images::DeleteAddedBankImage(object_, list_, engine.object(), 0));
  EXPECT_EQ(list_.Count(), 1u);
  EXPECT_EQ(bank_.deletionCount, 0);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(AddedImages, NoEngineOrOneThatLeftHearsNothing) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t number = Add();
  list_.Append(number);
  list_.Append(Add());
  EXPECT_TRUE(images::DeleteAddedBankImage(object_, list_, nullptr, number));
  frame_.runtime().Destroy(engine.object());
  images::DeleteEveryAddedImage(object_, list_, engine.object());
  EXPECT_EQ(bank_.deletionCount, 2);
  EXPECT_EQ(list_.Count(), 0u);
  EXPECT_TRUE(engine.calls.empty());
}

TEST_F(AddedImages, EveryImageGoesInOrderWhenTheObjectGoes) {
  FakeEngine& engine = frame_.AddEngine();
  const std::uint16_t a = Add();
  const std::uint16_t b = Add();
  for (std::uint16_t number : {b, a, b}) list_.Append(number);
  images::DeleteEveryAddedImage(object_, list_, engine.object());
  EXPECT_EQ(bank_.deletionCount, 3);
  EXPECT_EQ(bank_.deletions[0], b);
  EXPECT_EQ(bank_.deletions[1], a);
  EXPECT_EQ(bank_.deletions[2], b);
  EXPECT_EQ(engine.CountOf(kReqNotifyImageDeleted), 3u);
  EXPECT_EQ(list_.first, nullptr);
}

}  // namespace
}  // namespace qvx::test
