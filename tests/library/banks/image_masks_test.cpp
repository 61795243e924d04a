// The collision masks of images: built on first use from the image's
// pixels, kept at one address until dropped.
#include <gtest/gtest.h>

#include "library/banks/image_bank_support.h"
#include "qvx/collision_mask.h"

namespace {

using qvx::test::Bytes;
using qvx::test::ImageApp;

Bytes MaskBits(const CollisionMask* mask) {
  return Bytes(mask->Bits(), mask->Bits() + mask->rowBytes * mask->height);
}

TEST(ImageMasks, BitsAreTheSolidPixelsInRowsOfWholeWords) {
  ImageApp app(3);
  // 17 pixels wide (rows of 18 bytes): solid at 0 and 16 in the first row.
  Bytes pixels(18 * 2, 0);
  pixels[0] = 5;
  pixels[16] = 5;
  const std::int32_t index = AddImage(app, 17, 2, 3, -2, 0, 0, 0, 0, pixels.data(), nullptr);
  const CollisionMask* mask = GetImageMask(app, index, 0);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->bitsOffset, 44);
  EXPECT_EQ(mask->width, 17);
  EXPECT_EQ(mask->height, 2);
  EXPECT_EQ(mask->rowBytes, 4);
  EXPECT_EQ(mask->hotSpotX, 3);
  EXPECT_EQ(mask->hotSpotY, -2);
  EXPECT_EQ(MaskBits(mask), (Bytes{0x01, 0, 0x01, 0, 0, 0, 0, 0}));
  EXPECT_EQ(GetBankEntry(app, qvx::kBankFullMasks, index)->dataSize, 8u);
}

TEST(ImageMasks, ThePlatformMaskKeepsTheTopOfEachColumn) {
  ImageApp app(3);
  const Bytes column(2 * 8, 5);  // 2 x 8, all solid
  const std::int32_t index = app.Add(2, 8, 0, column);
  const CollisionMask* platform = GetImageMask(app, index, qvx::kImageMaskPlatform);
  ASSERT_NE(platform, nullptr);
  Bytes expected(2 * 8, 0);
  for (int y = 0; y < 6; ++y) expected[2 * y] = 0x03;
  EXPECT_EQ(MaskBits(platform), expected);
  EXPECT_NE(GetImageMask(app, index, 0), platform);
}

TEST(ImageMasks, AMaskKeepsItsAddressUntilDropped) {
  ImageApp app(7);
  const std::int32_t index = app.Add(4, 1, qvx::kAddStoreRunForm, {0, 0, 1, 0, 0, 0, 1, 0});
  CollisionMask* mask = GetImageMask(app, index, 0);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(MaskBits(mask), (Bytes{0x0A, 0}));  // built from the compressed form
  EXPECT_EQ(GetImageMask(app, index, 0), mask);
  // A rebuild writes over the mask a caller may still hold.
  mask->Bits()[0] = 0xFF;
  EXPECT_EQ(BuildImageMask(app, index, 0), mask);
  EXPECT_EQ(MaskBits(mask), (Bytes{0x0A, 0}));
  EXPECT_EQ(DeleteImageMasks(app, index), 0);
  EXPECT_EQ(GetBankEntry(app, qvx::kBankFullMasks, index), nullptr);
  ASSERT_NE(GetImageMask(app, index, 0), nullptr);
  EXPECT_NE(GetBankEntry(app, qvx::kBankFullMasks, index), nullptr);
  EXPECT_EQ(GetImageMask(app, index + 1, 0), nullptr);
  EXPECT_EQ(BuildImageMask(app, 0, 0), nullptr);
}

}  // namespace
