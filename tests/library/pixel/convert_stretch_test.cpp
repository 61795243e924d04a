// Conversion of 32-bit pixels to other depths, pixel fetch and row stretch.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

#include "pixel/pixel32.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "random_pixels.h"
#include "support/vector_levels.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestSurface;

TEST(Convert32, PacksEachDepthThroughTheRowOperation) {
  struct Case {
    std::uint32_t pixel;
    std::uint32_t to15, to16, to24;
  };
  // For 0x80112233 the channels are 17, 34 and 51. In 15 bits they become 2, 4 and 6, packed as
  // 0x0800 | 0x0080 | 0x0006 = 0x0886; in 16 bits green keeps six bits, 34 >> 2 = 8, which gives
  // 0x1106.
  const Case cases[] = {
      {0x00FFFFFF, 0x7FFF, 0xFFFF, 0xFFFFFF},
      {0x80112233, 0x0886, 0x1106, 0x112233},  // fourth byte dropped
      {0x00070707, 0x0001, 0x0020, 0x070707},  // packs to 0 in 15 bits: stored as 1
      {0x00000007, 0x0001, 0x0001, 0x000007},
      {0x01000000, 0x0001, 0x0001, 0x000000},  // black with a fourth byte is not 0
      {0x00000000, 0x0000, 0x0000, 0x000000},
      {0x00F80000, 0x7C00, 0xF800, 0xF80000},
  };
  const std::int32_t n = sizeof cases / sizeof cases[0];
  TestSurface source(32, n, 2, {.storage = Storage::kBottomUp});
  for (std::int32_t x = 0; x < n; ++x) source.SetRaw(x, 1, cases[x].pixel);
  for (const std::int32_t depth : {15, 16, 24}) {
    // Two spare columns and two spare rows surround the converted row at (1, 2), so a write
    // outside it changes a filled pixel that is checked below.
    TestSurface destination(depth, n + 2, 3, {.padding = 4});
    destination.FillRaw(0xABABAB);
    const PixelRoutineRow& row = *RoutineRowOf(kFormat32);
    // The destination width is passed in bytes and the source width in pixels: for the 7 cases
    // that is 14 bytes at 15 and 16 bits and 21 at 24.
    row.convertRows(destination.get(), 1, 2, n * destination->bytesPerPixel, source.get(), 0, 1, n, 1);
    for (std::int32_t x = 0; x < n; ++x) {
      const std::uint32_t expected = depth == 15 ? cases[x].to15 : depth == 16 ? cases[x].to16 : cases[x].to24;
      EXPECT_EQ(destination.Raw(x + 1, 2), expected) << "depth " << depth << " pixel " << std::hex << cases[x].pixel;
    }
    const std::uint32_t untouched = depth == 24 ? 0xABABAB : 0xABAB;
    EXPECT_EQ(destination.Raw(0, 2), untouched);
    EXPECT_EQ(destination.Raw(n + 1, 2), untouched);
    EXPECT_EQ(destination.Raw(1, 1), untouched);
  }
  // Between equal depths nothing is converted.
  TestSurface same(32, n, 2);
  same.FillRaw(0x12345678);
  RoutineRowOf(kFormat32)->convertRows(same.get(), 0, 0, 4 * n, source.get(), 0, 0, n, 2);
  EXPECT_EQ(same.Pixels(), std::vector<std::uint32_t>(2 * n, 0x12345678));
}

// Whole rows (the vector loops of every variant) pack random pixels, and the
// words that the rule for 0 singles out, as the word rule does.
TEST(Convert32, PackedRowsFollowTheWordRuleInEveryVariant) {
  // The fixed seed makes a failing pixel come back on the next run.
  std::mt19937 random(29);
  const std::uint32_t special[] = {0, 0x01000000, 0x00070707, 0x00FFFFFF, 0xFF000000, 0x00000007, 0x00080000};
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t w : testing::VectorTestWidths()) {
      TestSurface source(32, w, 2);
      // About a quarter of the pixels come from the special list. A random word has all its 5-5-5
      // bits clear only about once in 32768, so random data alone would hardly reach the rule for
      // 0.
      for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < w; ++x)
          source.SetRaw(x, y, random() % 4 == 0 ? special[random() % std::size(special)] : random());
      for (const std::int32_t depth : {15, 16}) {
        TestSurface destination(depth, w + 1, 2, {.storage = Storage::kBottomUp});
        destination.FillRaw(0xABAB);
        // Writing starts at column 1, which leaves column 0 of each row to show a write before the
        // start.
        RoutineRowOf(kFormat32)->convertRows(destination.get(), 1, 0, 2 * w, source.get(), 0, 0, w, 2);
        for (std::int32_t y = 0; y < 2; ++y) {
          EXPECT_EQ(destination.Raw(0, y), 0xABABu);
          for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t p = source.Raw(x, y);
            const std::uint32_t expected = depth == 16 ? PackNonZero32<Layout565>(p) : PackNonZero32<Layout555>(p);
            ASSERT_EQ(destination.Raw(x + 1, y), expected)
                << test::VectorLevelName(level) << " depth " << depth << " w " << w << " pixel " << std::hex << p;
          }
        }
      }
    }
  }
}

TEST(Fetch32, ReturnsTheWholeWordAndAdvances) {
  const std::uint8_t bytes[8] = {0x33, 0x22, 0x11, 0x80, 1, 2, 3, 4};
  const std::uint8_t* at = bytes;
  // The bytes are read with the lowest first, and the fourth, 0x80, is kept here although packing
  // drops it. The cursor is passed by address so the routine can move it on by one pixel.
  EXPECT_EQ(PixelFetchRoutineOf(kFormat32)(&at), 0x80112233u);
  EXPECT_EQ(at, bytes + 4);
}

struct Stretch {
  std::int32_t sourceCount, destinationCount;
  std::vector<std::uint32_t> picked;  // source index of each destination pixel
};

// The expected picks follow one rule: source pixel i begins at destination (i * step) >> 16 and
// lasts until the next one begins, and of several beginning at the same place the first wins. For
// 5 to 4 the step is 0.8, so sources 0 to 4 begin at 0, 0, 1, 2, 3 and the picks are 0, 2, 3, 4.
TEST(StretchRow32, PointSamplesEnlargingAndReducing) {
  const Stretch cases[] = {
      {2, 5, {0, 0, 1, 1, 1}}, {4, 2, {0, 2}}, {3, 4, {0, 1, 2, 2}},       {1, 3, {0, 0, 0}},
      {5, 4, {0, 2, 3, 4}},    {3, 2, {0, 2}}, {6, 6, {0, 1, 2, 3, 4, 5}}, {7, 1, {0}},
  };
  for (const Stretch& c : cases) {
    std::vector<std::uint8_t> source(4 * c.sourceCount), destination(4 * c.destinationCount + 8, 0xEE);
    // Each source pixel carries its own index, so a wrong result shows which pixel was taken.
    for (std::int32_t i = 0; i < c.sourceCount; ++i) Store32(source.data() + 4 * i, 0xA0000000u + i);
    // The step is in 16.16 fixed point and counts destination pixels per source pixel: 2 to 5
    // gives 0x28000, or 2.5. Division rounds down, so for 3 to 4 three steps of 0x15555 reach only
    // 0x3FFFF, just under 4, and the last source pixel has to fill the row to its end.
    const std::uint32_t step = (static_cast<std::uint32_t>(c.destinationCount) << 16) / c.sourceCount;
    StretchRowRoutineOf(kFormat32)(source.data(), destination.data(), c.sourceCount, c.destinationCount, step);
    for (std::int32_t i = 0; i < c.destinationCount; ++i)
      EXPECT_EQ(Load32(destination.data() + 4 * i), 0xA0000000u + c.picked[i])
          << c.sourceCount << " to " << c.destinationCount << " pixel " << i;
    EXPECT_EQ(Load32(destination.data() + 4 * c.destinationCount), 0xEEEEEEEEu);
  }
}

// Clip bounds are in the same coordinates as destinationX, with the left one included and the
// right one not. Clipping must not restart the sampling: with 11 to 13, columns 1 and 2 get
// sources 0 and 1, just as in the unclipped row.
TEST(StretchRow32, ClippedWritesOnlyInsideTheClip) {
  struct Clip {
    std::int32_t destinationX, clipLeft, clipRight;
    std::vector<std::uint32_t> written;  // per destination column from destinationX; 9 = untouched
  };
  // 2 to 5 is 0, 0, 1, 1, 1.
  const Clip cases[] = {
      {10, 0, 100, {0, 0, 1, 1, 1}},
      {10, 11, 13, {9, 0, 1, 9, 9}},
      {10, 10, 10, {9, 9, 9, 9, 9}},
      {10, 0, 10, {9, 9, 9, 9, 9}},
      {10, 14, 20, {9, 9, 9, 9, 1}},
  };
  const std::uint8_t source[8] = {0, 0, 0, 0xA0, 1, 0, 0, 0xA0};
  for (const Clip& c : cases) {
    // Five columns are drawn at most; the sixth pixel, at byte 20, must keep its fill.
    std::vector<std::uint8_t> destination(4 * 6, 0xEE);
    StretchRowClippedRoutineOf(kFormat32)(source, destination.data(), 2, 5, (5u << 16) / 2, c.destinationX,
                                          c.clipLeft, c.clipRight);
    for (std::int32_t i = 0; i < 5; ++i) {
      const std::uint32_t expected = c.written[i] == 9 ? 0xEEEEEEEE : 0xA0000000u + c.written[i];
      EXPECT_EQ(Load32(destination.data() + 4 * i), expected) << "clip " << c.clipLeft << "-" << c.clipRight
                                                              << " column " << i;
    }
    EXPECT_EQ(Load32(destination.data() + 20), 0xEEEEEEEEu);
  }
}

}  // namespace
}  // namespace qvx::pixel
