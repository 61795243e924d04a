// Collision masks built from pixels: the header, the row layout, the solid
// pixels at every depth and from an alpha plane, and the platform mask.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qvx/collision_mask.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Paints small surfaces with raw values, builds masks from them and compares the bits with what
// the pixels call for. Build asks for the size, fills a block of that size and returns it in this
// struct, which owns the bytes and reads them through a header laid over their start. The header
// reference and row pointers point into block, so they must not outlive it.
struct BuiltMask {
  std::vector<std::uint8_t> block;
  std::int32_t size;
  const CollisionMask& header() const { return *reinterpret_cast<const CollisionMask*>(block.data()); }
  const std::uint8_t* row(std::int32_t y) const { return block.data() + 44 + y * header().rowBytes; }
  // The lowest bit of a byte is its leftmost pixel: x = 9 is bit 1 of byte 1. Nothing checks the
  // range, so x must stay below 8 * rowBytes.
  bool bit(std::int32_t x, std::int32_t y) const { return (row(y)[x / 8] >> (x % 8)) & 1; }
};

// Built into a block first filled with garbage, which must not survive.
BuiltMask Build(cSurfaceImplementation& s, std::uint32_t flags) {
  BuiltMask mask;
  const std::int32_t size = s.CreateCollisionMask(nullptr, flags);
  mask.block.assign(static_cast<std::size_t>(size), 0xCC);
  mask.size = s.CreateCollisionMask(reinterpret_cast<CollisionMask*>(mask.block.data()), flags);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_EQ(mask.size, size);
  return mask;
}

TEST(MaskFromPixels, HeaderAndRowsOfA17PixelWideSurface) {
  SurfacePtr s = NewMemorySurface(32, 17, 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 17; ++x) SetRawPixel(*s, x, y, 0x00FFFFFF);
  const BuiltMask mask = Build(*s, 0);
  ASSERT_EQ(mask.size, 3 * 4 + 44);
  const CollisionMask& h = mask.header();
  EXPECT_EQ(h.bitsOffset, 44);
  EXPECT_EQ(h.width, 17);
  EXPECT_EQ(h.height, 3);
  EXPECT_EQ(h.rowBytes, 4);
  EXPECT_EQ(h.hotSpotX, 0);
  EXPECT_EQ(h.hotSpotY, 0);
  for (std::uint32_t word : h.reserved) EXPECT_EQ(word, 0u);
  for (std::int32_t y = 0; y < 3; ++y) {
    const std::vector<std::uint8_t> row(mask.row(y), mask.row(y) + 4);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0xFF, 0xFF, 0x01, 0x00})) << "bits 17-31 are 0, row " << y;
  }
}

TEST(MaskFromPixels, PlatformMaskKeepsTheTopSixSolidPixelsOfEachColumn) {
  SurfacePtr s = NewMemorySurface(16, 10, 16);
  for (std::int32_t y = 0; y < 10; ++y)
    for (std::int32_t x = 0; x < 10; ++x) SetRawPixel(*s, x, y + 2, 0x7FFF);  // a square from row 2
  // Column 9 below the square: solid every other row.
  for (std::int32_t y = 12; y < 16; y += 2) SetRawPixel(*s, 9, y, 1);
  SetRawPixel(*s, 3, 0, 1);  // column 3 starts higher
  const BuiltMask full = Build(*s, 0);
  const BuiltMask platform = Build(*s, 1);
  for (std::int32_t y = 2; y < 12; ++y) {
    EXPECT_EQ(full.row(y)[0], 0xFF);
    EXPECT_EQ(full.row(y)[1], 0x03) << "the other 6 bits of the row are 0";
  }
  for (std::int32_t y = 0; y < 16; ++y) {
    for (std::int32_t x = 0; x < 10; ++x) {
      // The limit counts solid pixels, not rows, so gaps use up none of the six. Column 9 keeps
      // rows 2-7 and loses 8-11, 12 and 14.
      std::int32_t solidAbove = 0;  // solid pixels of the column above this one
      for (std::int32_t j = 0; j < y; ++j) solidAbove += full.bit(x, j);
      EXPECT_EQ(platform.bit(x, y), full.bit(x, y) && solidAbove < 6) << x << "," << y;
    }
  }
  EXPECT_TRUE(platform.bit(3, 6) && !platform.bit(3, 7)) << "column 3: row 0 and rows 2-6";
}

TEST(MaskFromPixels, SolidPixelsAtEveryDepth) {
  std::mt19937 random(4);
  for (const std::int32_t depth : {8, 15, 16, 24, 32}) {
    SCOPED_TRACE(testing::Message() << depth << "-bit");
    SurfacePtr s = NewMemorySurface(depth, 37, 9);
    s->SetTransparentColor(0x00112233);
    // Read after the colour is set: this is the key as the depth stores it. Solid pixels differ
    // from it in a single low bit, chosen by x % 8, so a comparison that overlooks one of those
    // bits fails in some column.
    const std::uint32_t key = s->transparentValue;
    std::bernoulli_distribution solid(0.4);
    for (std::int32_t y = 0; y < 9; ++y)
      for (std::int32_t x = 0; x < 37; ++x) SetRawPixel(*s, x, y, solid(random) ? key ^ (1u << (x % 8)) : key);
    const BuiltMask mask = Build(*s, 0);
    for (std::int32_t y = 0; y < 9; ++y) {
      // Columns 37 to 47 lie past the surface and must read 0 despite the 0xCC fill; testing x <
      // 37 first keeps RawPixel inside the surface.
      for (std::int32_t x = 0; x < 48; ++x) {
        ASSERT_EQ(mask.bit(x, y), x < 37 && RawPixel(*s, x, y) != key) << x << "," << y;
      }
    }
  }
}

TEST(MaskFromPixels, AnAlphaPlaneDecidesWhatIsSolid) {
  SurfacePtr s = NewMemorySurface(24, 9, 2);
  SetRawPixel(*s, 0, 0, 0x123456);  // visible by colour, alpha 0
  ASSERT_TRUE(s->CreateAlphaChannel());
  *s->AlphaAddress(8, 1) = 1;  // transparent colour, alpha 1
  const BuiltMask mask = Build(*s, 0);
  EXPECT_EQ(mask.row(0)[0], 0x00);
  EXPECT_EQ(mask.row(1)[0], 0x00);
  // Pixel 8 is bit 0 of the second byte; the smallest nonzero alpha is enough to make it solid.
  EXPECT_EQ(mask.row(1)[1], 0x01);
}

}  // namespace
}  // namespace qvx::test
