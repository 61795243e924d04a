/*
 * Loads image files into slots that hold a bank image number, through ReplaceImageFromFile, and
 * checks what each call leaves behind. A test builds the file's bytes, writes them to the folder
 * or embeds them in the host's container, and passes a slot with a record of points and
 * transparent colour. The call returns 1 when it changed the slot and 0 when it did not, and
 * writes resolved values back into the record. The slot owns a reference to its image, so the
 * checks follow reference counts, marks for replaced images, and the host's opens and closes.
 */
#include <gtest/gtest.h>

#include "objects/images/image_replacement.h"
#include "player/objects/images/image_fixture.h"
#include "qvx/banks.h"
#include "qvx/memory.h"
#include "runner/banks/bank_items.h"

namespace qvx::player {
namespace {

class ImageFileTest : public test::ImageFixture {
 protected:
  ImageFileTest() { StartRun(); }

  // The images the bank holds now.
  std::vector<std::int32_t> LiveImages() {
    std::vector<std::int32_t> live;
    // Image numbers start at 1, since 0 in a slot means no image, and the loop includes the count
    // itself. Freed numbers in between are skipped, so two lists compare equal only when the same
    // numbers are alive.
    for (std::int32_t image = 1; image <= GetBankCount(app, 0); ++image) {
      if (Exists(image)) live.push_back(image);
    }
    return live;
  }

  // The record opens with its own size, and a call given a shorter one is refused. The default
  // transparent colour is one that no test image is painted in.
  static ImageFileParameters Points(std::int32_t hotSpotX, std::int32_t hotSpotY, std::int32_t actionX,
                                    std::int32_t actionY, COLORREF transparent = RGB(1, 2, 3)) {
    return {kImageFileParametersSize, hotSpotX, hotSpotY, actionX, actionY, transparent};
  }
};

TEST_F(ImageFileTest, CentreAndFarEdgeAreResolvedOnTheImagesSize) {
  struct Case {
    // 100000 asks for the centre and 110000 for the far edge. On 31 x 9 the centre is 31 / 2 = 15
    // and 9 / 2 = 4, rounded down, and the far edge is the last pixel, 30 and 8. The plain numbers
    // 7 and -3 pass as they are, even where they lie outside the image.
    std::int32_t value;
    std::int32_t width;
    std::int32_t height;
    std::int32_t expectedX;  // the value on the width
    std::int32_t expectedY;  // and on the height
  } cases[] = {
      {100000, 31, 9, 15, 4}, {110000, 31, 9, 30, 8}, {100000, 1, 1, 0, 0},
      {110000, 1, 1, 0, 0},   {7, 31, 9, 7, 7},       {-3, 31, 9, -3, -3},
  };
  // Two files a case make twelve shades, 0x10 to 0xC0, so the byte does not wrap round to one
  // already used.
  std::uint8_t shade = 0x10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " on " << c.width << " x " << c.height);
    // A colour of its own each time, so that no image is shared.
    const std::wstring file = WriteFile(L"points.qvt", ImageFile(c.width, c.height, RGB(shade, 0x40, 0x80)));
    shade += 0x10;
    std::uint16_t slot = 0;
    ImageFileParameters hotSpot = Points(c.value, c.value, 0, 0);
    ASSERT_EQ(ReplaceImageFromFile(&slot, file.c_str(), &hotSpot), 1);
    EXPECT_EQ(hotSpot.hotSpotX, c.expectedX);
    EXPECT_EQ(hotSpot.hotSpotY, c.expectedY);
    EXPECT_EQ(Info(slot).hotSpotX, c.expectedX);
    EXPECT_EQ(Info(slot).hotSpotY, c.expectedY);
    EXPECT_EQ(Info(slot).width, c.width);

    std::uint16_t other = 0;
    ImageFileParameters actionPoint = Points(0, 0, c.value, c.value);
    const std::wstring again = WriteFile(L"points.qvt", ImageFile(c.width, c.height, RGB(shade, 0x40, 0x80)));
    shade += 0x10;
    ASSERT_EQ(ReplaceImageFromFile(&other, again.c_str(), &actionPoint), 1);
    EXPECT_EQ(actionPoint.actionPointX, c.expectedX);
    EXPECT_EQ(actionPoint.actionPointY, c.expectedY);
    EXPECT_EQ(Info(other).actionPointX, c.expectedX);
    EXPECT_EQ(Info(other).actionPointY, c.expectedY);
  }
}

TEST_F(ImageFileTest, TheSameFileTwiceIntoTheSameSlotChangesNothingTheSecondTime) {
  const std::wstring file = WriteFile(L"same.qvt", ImageFile(6, 5, RGB(0x30, 0x60, 0x90)));
  std::uint16_t slot = 0;
  ImageFileParameters points = Points(2, 3, 0, 0);
  ASSERT_EQ(ReplaceImageFromFile(&slot, file.c_str(), &points), 1);
  const std::uint16_t first = slot;
  ASSERT_NE(first, 0);
  EXPECT_EQ(References(first), 1u);
  const std::vector<std::int32_t> before = LiveImages();

  ImageFileParameters again = Points(2, 3, 0, 0);
  // The file holds the image the slot already has. No extra reference may stay, or a later release
  // by the slot would leave the image in the bank.
  EXPECT_EQ(ReplaceImageFromFile(&slot, file.c_str(), &again), 0);
  EXPECT_EQ(slot, first);
  EXPECT_EQ(References(first), 1u);
  EXPECT_EQ(LiveImages(), before);
  EXPECT_TRUE(Recorded(first));
  EXPECT_EQ(host.opens, 2);
  EXPECT_EQ(host.closes, 2);
}

// The host leaves the container's handle at the file's data: the reader
// starts there and stops at the file's end, not at the container's.
TEST_F(ImageFileTest, AnEmbeddedFileIsReadFromItsPlaceInTheContainer) {
  host.Embed(L"first.qvt", ImageFile(3, 2, RGB(0xFF, 0, 0)));
  host.Embed(L"picture.qvt", ImageFile(5, 4, RGB(0, 0xC0, 0), RGB(0, 0, 0xC0)));
  std::uint16_t slot = 0;
  ImageFileParameters points = Points(0, 0, 0, 0);
  ASSERT_EQ(ReplaceImageFromFile(&slot, L"picture.qvt", &points), 1);
  EXPECT_EQ(Info(slot).width, 5);
  EXPECT_EQ(Info(slot).height, 4);
  EXPECT_EQ(Pixel(slot, 0, 0), RGB(0, 0xC0, 0));
  EXPECT_EQ(Pixel(slot, 1, 0), RGB(0, 0, 0xC0));
  EXPECT_EQ(Pixel(slot, 4, 3), RGB(0, 0xC0, 0));
  EXPECT_EQ(host.asked, std::vector<std::wstring>{L"picture.qvt"});
  EXPECT_EQ(host.opens, 1);
  EXPECT_EQ(host.closes, 1);
}

TEST_F(ImageFileTest, WhatCannotBeReadLeavesTheSlotAndTheBankAsTheyWere) {
  const std::wstring good = WriteFile(L"good.qvt", ImageFile(4, 4, RGB(0x11, 0x22, 0x33)));
  const std::wstring garbage = WriteFile(L"garbage.qvt", std::vector<std::uint8_t>(64, 0x5A));
  std::vector<std::uint8_t> cut = ImageFile(4, 4, RGB(0x11, 0x22, 0x33));
  // The header stays whole, but only 5 of the 4 x 4 x 3 = 48 pixel bytes remain, so the data ends
  // within the second pixel.
  cut.resize(sizeof(test::TestImageHeader) + 5);
  const std::wstring truncated = WriteFile(L"cut.qvt", cut);
  // An image right behind the empty file: reading on past its end finds it.
  host.Embed(L"empty.qvt", {}, false);
  host.Embed(L"after.qvt", ImageFile(4, 4, RGB(0x11, 0x22, 0x33)));
  const std::wstring missing = folder.File(L"missing.qvt");

  struct Case {
    const char* name;
    bool nullSlot;
    const wchar_t* file;
    // A whole record is 24 bytes, six fields of 4. At 20 the transparent colour at its end would
    // lie outside it.
    std::int32_t recordSize;
    bool nullRecord;
  } cases[] = {
      {"no name", false, nullptr, 24, false},
      {"empty name", false, L"", 24, false},
      {"missing file", false, missing.c_str(), 24, false},
      {"not an image", false, garbage.c_str(), 24, false},
      {"cut short", false, truncated.c_str(), 24, false},
      {"empty embedded file", false, L"empty.qvt", 24, false},
      {"record too short", false, good.c_str(), 20, false},
      {"no record", false, good.c_str(), 24, true},
      {"no slot", true, good.c_str(), 24, false},
  };
  const std::uint16_t old = BankImage(4, 4, RGB(0x11, 0x22, 0x33));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int32_t> before = LiveImages();
    std::uint16_t slot = old;
    // The centre is asked for so that a write into the record shows: on 4 x 4 it would turn 100000
    // into 2.
    ImageFileParameters points = Points(100000, 100000, 0, 0);
    points.size = c.recordSize;
    const ImageFileParameters unchanged = points;
    EXPECT_EQ(ReplaceImageFromFile(c.nullSlot ? nullptr : &slot, c.file, c.nullRecord ? nullptr : &points), 0);
    EXPECT_EQ(slot, old);
    EXPECT_EQ(References(old), 1u);
    EXPECT_EQ(LiveImages(), before);
    EXPECT_EQ(points.hotSpotX, unchanged.hotSpotX);
    EXPECT_EQ(host.opens, host.closes);
    EXPECT_EQ(application.replacedImageCount, 0u);
  }
}

TEST_F(ImageFileTest, TheTransparentColourComesFromTheFileTheRecordOrTheCorner) {
  struct Case {
    const char* name;
    COLORREF ofFile;  // CLR_INVALID: none
    COLORREF asked;
    COLORREF expected;
    // Only a colour taken from the corner changes the record. When the file has its own, that one
    // wins in the bank while the record keeps what was asked for.
    COLORREF writtenBack;
  } cases[] = {
      {"the record's", CLR_INVALID, RGB(0x10, 0x20, 0x30), RGB(0x10, 0x20, 0x30), RGB(0x10, 0x20, 0x30)},
      {"the corner's", CLR_INVALID, kCornerColour, RGB(0x50, 0x60, 0x70), RGB(0x50, 0x60, 0x70)},
      {"the file's", RGB(0x90, 0x80, 0x70), RGB(0x10, 0x20, 0x30), RGB(0x90, 0x80, 0x70), RGB(0x10, 0x20, 0x30)},
  };
  std::uint8_t shade = 0x01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The corner is (0x50, 0x60, 0x70); the rest differs each time.
    std::vector<std::uint8_t> bytes = ImageFile(3, 3, RGB(shade, 0x33, 0x44), CLR_INVALID, c.ofFile);
    shade += 0x20;
    // Pixel (0, 0) lies right after the header.
    bytes[sizeof(test::TestImageHeader) + 0] = 0x70;
    // Pixels are stored blue, green, red, so 0x70, 0x60, 0x50 reads as RGB(0x50, 0x60, 0x70).
    bytes[sizeof(test::TestImageHeader) + 1] = 0x60;
    bytes[sizeof(test::TestImageHeader) + 2] = 0x50;
    const std::wstring file = WriteFile(L"transparent.qvt", bytes);
    std::uint16_t slot = 0;
    ImageFileParameters points = Points(0, 0, 0, 0, c.asked);
    ASSERT_EQ(ReplaceImageFromFile(&slot, file.c_str(), &points), 1);
    EXPECT_EQ(Info(slot).transparentColor & 0xFFFFFF, c.expected);
    EXPECT_EQ(points.transparent, c.writtenBack);
  }
}

TEST_F(ImageFileTest, TheSlotsOldImageIsReleasedAndAReplacedOneForgotten) {
  const std::uint16_t original = BankImage(4, 4, RGB(0x20, 0x20, 0x20));
  // Two references now: the slot's and this one. The first replacement gives up the slot's, so the
  // original lives on with one.
  AddImageReference(app, original);  // held elsewhere too
  std::uint16_t slot = original;
  ImageFileParameters points = Points(0, 0, 0, 0);
  const std::wstring red = WriteFile(L"red.qvt", ImageFile(4, 4, RGB(0xF0, 0, 0)));
  ASSERT_EQ(ReplaceImageFromFile(&slot, red.c_str(), &points), 1);
  const std::uint16_t first = slot;
  EXPECT_NE(first, original);
  EXPECT_EQ(References(original), 1u);
  EXPECT_TRUE(Recorded(first));
  EXPECT_FALSE(Recorded(original));

  const std::wstring blue = WriteFile(L"blue.qvt", ImageFile(4, 4, RGB(0, 0, 0xF0)));
  ASSERT_EQ(ReplaceImageFromFile(&slot, blue.c_str(), &points), 1);
  // The first replacement had the slot's reference alone, so it goes with it. Its mark must go
  // too, or an image that later takes the freed number would count as a replacement.
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Recorded(first));
  EXPECT_TRUE(Recorded(slot));
  EXPECT_EQ(Pixel(slot, 3, 3), RGB(0, 0, 0xF0));
}

// An image loaded from the application's data that goes with the slot's
// reference leaves its bank index unloaded: a later image that takes the
// freed number must not pass for the item.
TEST_F(ImageFileTest, AnItemOfTheApplicationsDataThatGoesIsForgottenByItsIndex) {
  ApplicationBank& bank = application.banks[kImageBank];
  // The two maps are set up by hand: index to handle has one entry more than the count, so that
  // index 4 fits, and handle to index is filled with kNoBankIndex so that no handle starts out
  // belonging to an item.
  bank.entryCount = 4;
  bank.handleMapSize = kInitialHandleMapSize;
  ASSERT_TRUE(AllocateBlock(bank.entryCount + 1u, bank.indexToHandle));
  ASSERT_TRUE(AllocateBlock(bank.handleMapSize, bank.handleToIndex));
  std::fill(bank.handleToIndex, bank.handleToIndex + bank.handleMapSize, kNoBankIndex);
  const std::uint16_t kept = BankImage(4, 4, RGB(0x20, 0x20, 0x20));
  const std::uint16_t going = BankImage(4, 4, RGB(0x40, 0x40, 0x40));
  ASSERT_TRUE(SetBankItemHandle(application, kImageBank, 1, kept));
  ASSERT_TRUE(SetBankItemHandle(application, kImageBank, 2, going));
  // The kept image has two references and survives losing the slot's; the other has one and goes.
  AddImageReference(app, kept);

  ImageFileParameters points = Points(0, 0, 0, 0);
  std::uint16_t slot = kept;
  // The name returned by WriteFile is a temporary that lives to the end of the whole expression,
  // so its pointer holds through the call.
  ASSERT_EQ(ReplaceImageFromFile(&slot, WriteFile(L"a.qvt", ImageFile(4, 4, RGB(1, 0xF0, 0))).c_str(), &points), 1);
  slot = going;
  ASSERT_EQ(ReplaceImageFromFile(&slot, WriteFile(L"b.qvt", ImageFile(4, 4, RGB(2, 0xF0, 0))).c_str(), &points), 1);

  EXPECT_EQ(BankItemHandle(application, kImageBank, 1), kept);
  EXPECT_EQ(BankItemIndex(application, kImageBank, kept), 1);
  EXPECT_EQ(BankItemHandle(application, kImageBank, 2), 0);
  EXPECT_EQ(BankItemIndex(application, kImageBank, going), kNoBankIndex);
  // The test allocated the maps, so it frees them and empties the bank record, leaving no pointer
  // to freed blocks for the fixture's teardown.
  FreeBlock(bank.indexToHandle);
  FreeBlock(bank.handleToIndex);
  bank = ApplicationBank{};
}

}  // namespace
}  // namespace qvx::player

namespace qvx::player {
namespace {

// The image is stored a second time from its own pixels: its alpha plane
// must come along.
TEST_F(ImageFileTest, AnImageWithAnAlphaPlaneKeepsIt) {
  test::TestImageFile file("QVTI", 4, 3, 24);
  file.header.flags |= test::kTestImageAlpha;
  file.AddFrame([](std::int32_t) { return std::vector<std::uint8_t>(12, 0x55); }, 0x80);
  const std::wstring path = WriteFile(L"alpha.qvt", file.Bytes());
  std::uint16_t slot = 0;
  ImageFileParameters points = Points(0, 0, 0, 0);
  ASSERT_EQ(ReplaceImageFromFile(&slot, path.c_str(), &points), 1);
  // The flag tells that a plane is there; its values are not compared.
  EXPECT_EQ(Info(slot).flags & kImageHasAlpha, kImageHasAlpha);
  EXPECT_EQ(Pixel(slot, 3, 2), RGB(0x55, 0x55, 0x55));
}

}  // namespace
}  // namespace qvx::player
