/*
 * Checks rectangle copies at three levels: the raw row kernel on byte buffers, a move within one
 * surface whose source and destination may overlap, and an opaque blit between two surfaces. The
 * tests work out the expected pixels with plain loops and compare the area around the copied
 * rectangle too, so a stray write fails just as a missing pixel does. The surface tests address
 * pixels by picture coordinates and run in top-down and bottom-up storage, so a result must not
 * depend on the order of the rows in memory.
 */
#include "pixel/row_copy.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestSurface;

// Every length class at every misalignment copies exactly its bytes and
// touches nothing around them.
TEST(RowCopyKernel, CopiesEachLengthAndAlignmentExactly) {
  // Lengths 0 to 17 without a gap, then the values around 32, 64, 128 and 1024. Length 0 must
  // leave the destination as it was.
  std::vector<std::size_t> lengths(18);
  std::iota(lengths.begin(), lengths.end(), 0);
  lengths.insert(lengths.end(), {31, 32, 33, 63, 64, 65, 127, 128, 129, 1023, 1024, 1500});
  for (const std::size_t length : lengths) {
    // The two steps differ, so a kernel that used one of them for both sides would misplace the
    // second row. The gaps of 8 and 12 bytes leave room for offsets up to 3.
    const std::intptr_t sourceStep = static_cast<std::intptr_t>(length) + 8;
    const std::intptr_t destinationStep = static_cast<std::intptr_t>(length) + 12;
    for (std::size_t sourceOffset = 0; sourceOffset < 4; ++sourceOffset) {
      for (std::size_t destinationOffset = 0; destinationOffset < 4; ++destinationOffset) {
        std::vector<std::uint8_t> source(3 * sourceStep + 8), destination(3 * destinationStep + 8, 0xEE);
        std::iota(source.begin(), source.end(), 1);
        const std::int32_t rows = 2;
        RowCopyKernel(source.data() + sourceOffset, destination.data() + destinationOffset, length, sourceStep,
                      destinationStep, rows);
        std::vector<std::uint8_t> expected(destination.size(), 0xEE);
        for (std::int32_t r = 0; r < rows; ++r)
          for (std::size_t i = 0; i < length; ++i)
            expected[destinationOffset + destinationStep * r + i] = source[sourceOffset + sourceStep * r + i];
        ASSERT_EQ(destination, expected) << "length " << length << " offsets " << sourceOffset << ","
                                         << destinationOffset;
      }
    }
  }
}

// A move done through a separate copy of the surface: what every overlap
// must give.
std::vector<std::uint32_t> MovedThroughCopy(const TestSurface& s, std::int32_t dx, std::int32_t dy, std::int32_t sx,
                                            std::int32_t sy, std::int32_t w, std::int32_t h) {
  std::vector<std::uint32_t> before = s.Pixels();
  // Reads come only from `before` and writes go only to `after`, so the loop's order cannot
  // matter, unlike in a move done in place.
  std::vector<std::uint32_t> after = before;
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      after[(dy + y) * s.d.width + dx + x] = before[(sy + y) * s.d.width + sx + x];
  return after;
}

// A w x h rectangle moved from (sx, sy) to (dx, dy); both places must lie inside the 16 x 13
// surface of the test.
struct Move {
  const char* name;
  std::int32_t dx, dy, sx, sy, w, h;
};

TEST(MoveRectInMemory, OverlappingMovesInEveryDirectionAndStorage) {
  const Move moves[] = {
      {"one right", 3, 2, 2, 2, 10, 10},    {"one left", 2, 2, 3, 2, 10, 10},
      {"one down", 2, 3, 2, 2, 10, 10},     {"one up", 2, 2, 2, 3, 10, 10},
      {"down right", 4, 4, 2, 2, 9, 9},     {"up left", 1, 0, 3, 4, 9, 9},
      {"down left", 0, 4, 3, 2, 9, 9},      {"up right", 5, 1, 2, 3, 9, 9},
      {"full rows down", 0, 1, 0, 0, 16, 12}, {"full rows up", 0, 0, 0, 1, 16, 12},
      {"apart", 10, 10, 0, 0, 3, 3},        {"one pixel", 15, 12, 0, 0, 1, 1},
  };
  for (const Storage storage : {Storage::kTopDown, Storage::kBottomUp}) {
    for (const std::int32_t depth : {8, 24, 32}) {
      for (const Move& m : moves) {
        TestSurface s(depth, 16, 13, {.storage = storage});
        std::uint32_t value = 1;
        // The multiplier is odd, so at 32 bits all 208 pixels differ; the shift keeps the
        // product's top bytes. The first pixel is 0x9E at 8 bits and 0x9E3779 at 24.
        for (std::int32_t y = 0; y < 13; ++y)
          for (std::int32_t x = 0; x < 16; ++x) s.SetRaw(x, y, (value++ * 2654435761u) >> (32 - 8 * s->bytesPerPixel));
        const auto expected = MovedThroughCopy(s, m.dx, m.dy, m.sx, m.sy, m.w, m.h);
        MoveRectInMemory(s.get(), m.dx, m.dy, m.sx, m.sy, m.w, m.h);
        EXPECT_EQ(s.Pixels(), expected) << m.name << " depth " << depth << " bottom-up "
                                        << (storage == Storage::kBottomUp);
      }
    }
  }
}

TEST(BlitOpaqueRoutine, KeepsPictureRowOrderAcrossStorageOrders) {
  for (const Storage from : {Storage::kTopDown, Storage::kBottomUp}) {
    for (const Storage to : {Storage::kTopDown, Storage::kBottomUp}) {
      TestSurface source(32, 5, 4, {.storage = from});
      TestSurface destination(32, 7, 6, {.storage = to, .padding = 8});
      destination.FillRaw(0x11111111);
      // Each source pixel carries its own coordinates. The blit moves column 1 to column 2 and
      // keeps the row, so destination (2, 1) must hold 0xAB000101, and rows taken in the wrong
      // order show in the second byte.
      for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x) source.SetRaw(x, y, 0xAB000000u | (y << 8) | x);
      BlitOpaqueRoutine(destination.get(), 2, 1, source.get(), 1, 1, 3, 3);
      for (std::int32_t y = 0; y < 6; ++y) {
        for (std::int32_t x = 0; x < 7; ++x) {
          const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
          const std::uint32_t expected = inside ? 0xAB000000u | (y << 8) | (x - 1) : 0x11111111;
          EXPECT_EQ(destination.Raw(x, y), expected) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qvx::pixel
