// The conversion matrix between the five depths (op 11 of each source row):
// one table of pixel values, with the rules that keep a non-black colour
// from turning into the transparent 0 of 15 and 16 bits.
#include <gtest/gtest.h>

#include <vector>

#include "test_palette.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestPalette;
using testing::TestSurface;

constexpr std::uint32_t kUnchanged = 0xFFFFFFFF;  // between equal depths nothing is converted

// Both 8-bit sides use this palette; every colour looked up is in it exactly.
TestPalette& MatrixPalette() {
  static TestPalette palette({{0, RGB(0, 0, 0)},
                              {1, RGB(4, 4, 4)},
                              {2, RGB(255, 0, 0)},
                              {3, RGB(1, 2, 3)},
                              {4, RGB(17, 34, 51)},
                              {7, RGB(248, 248, 248)},
                              {8, RGB(248, 252, 248)},
                              {10, RGB(248, 0, 0)},
                              {11, RGB(0, 8, 8)},
                              {12, RGB(0, 4, 0)},
                              {13, RGB(0, 0, 255)}});
  return palette;
}

struct Conversion {
  std::int32_t from;
  std::uint32_t pixel;
  std::uint32_t to[5];  // raw values in 8, 15, 16, 24 and 32 bits
};

const Conversion kMatrix[] = {
    // from 8: the source palette's colour
    {8, 0, {kUnchanged, 0x0000, 0x0000, 0x000000, 0x00000000}},
    {8, 1, {kUnchanged, 0x0001, 0x0020, 0x040404, 0x00040404}},  // (4,4,4) packs to 0 in 5-5-5
    {8, 3, {kUnchanged, 0x0001, 0x0001, 0x010203, 0x00010203}},  // packs to 0 in both
    {8, 2, {kUnchanged, 0x7C00, 0xF800, 0xFF0000, 0x00FF0000}},
    {8, 4, {kUnchanged, 0x0886, 0x1106, 0x112233, 0x00112233}},
    // from 15: expansion without bit replication; bit 15 never counts
    {15, 0x0000, {0, kUnchanged, 0x0000, 0x000000, 0x00000000}},
    {15, 0x8000, {0, kUnchanged, 0x0000, 0x000000, 0x00000000}},
    {15, 0x7FFF, {7, kUnchanged, 0xFFDF, 0xF8F8F8, 0x00F8F8F8}},
    {15, 0x7C00, {10, kUnchanged, 0xF800, 0xF80000, 0x00F80000}},
    {15, 0x0021, {11, kUnchanged, 0x0041, 0x000808, 0x00000808}},
    // from 16: a word that is not 0 never becomes 0 in 15 bits
    {16, 0x0000, {0, 0x0000, kUnchanged, 0x000000, 0x00000000}},
    {16, 0x0020, {12, 0x0001, kUnchanged, 0x000400, 0x00000400}},
    {16, 0xFFFF, {8, 0x7FFF, kUnchanged, 0xF8FCF8, 0x00F8FCF8}},
    {16, 0xF800, {10, 0x7C00, kUnchanged, 0xF80000, 0x00F80000}},
    // from 24: raw B | G << 8 | R << 16
    {24, 0x000000, {0, 0x0000, 0x0000, kUnchanged, 0x00000000}},
    {24, 0x040404, {1, 0x0001, 0x0020, kUnchanged, 0x00040404}},
    {24, 0x0000FF, {13, 0x001F, 0x001F, kUnchanged, 0x000000FF}},
    {24, 0x112233, {4, 0x0886, 0x1106, kUnchanged, 0x00112233}},
    // from 32: the fourth byte is dropped, but only the all-zero word packs to 0
    {32, 0x00000000, {0, 0x0000, 0x0000, 0x000000, kUnchanged}},
    {32, 0x01000000, {0, 0x0001, 0x0001, 0x000000, kUnchanged}},
    {32, 0x00070707, {1, 0x0001, 0x0020, 0x070707, kUnchanged}},
    {32, 0x80112233, {4, 0x0886, 0x1106, 0x112233, kUnchanged}},
};

constexpr std::int32_t kDepths[5] = {8, 15, 16, 24, 32};

TEST(ConversionMatrix, EverySourceDepthIntoEveryDestinationDepth) {
  for (const std::int32_t from : kDepths) {
    std::vector<const Conversion*> cases;
    for (const Conversion& c : kMatrix)
      if (c.from == from) cases.push_back(&c);
    const auto n = static_cast<std::int32_t>(cases.size());
    TestSurface source(from, n + 1, 2, {.storage = Storage::kBottomUp});
    source->palette = MatrixPalette().get();
    for (std::int32_t x = 0; x < n; ++x) source.SetRaw(x + 1, 1, cases[x]->pixel);
    for (std::int32_t to = 0; to < 5; ++to) {
      TestSurface destination(kDepths[to], n + 2, 3, {.padding = 3});
      destination->palette = MatrixPalette().get();
      destination.FillRaw(0xABABABAB);
      const std::uint32_t untouched = destination.Raw(0, 0);
      MatrixPalette().ClearCache();
      source->routines->convertRows(destination.get(), 1, 2, n * destination->bytesPerPixel, source.get(), 1, 1, n,
                                    1);
      for (std::int32_t x = 0; x < n; ++x) {
        const std::uint32_t expected = cases[x]->to[to] == kUnchanged ? untouched : cases[x]->to[to];
        EXPECT_EQ(destination.Raw(x + 1, 2), expected)
            << from << " to " << kDepths[to] << " of " << std::hex << cases[x]->pixel;
      }
      EXPECT_EQ(destination.Raw(0, 2), untouched) << from << " to " << kDepths[to];
      EXPECT_EQ(destination.Raw(n + 1, 2), untouched) << from << " to " << kDepths[to];
      EXPECT_EQ(destination.Raw(1, 1), untouched) << from << " to " << kDepths[to];
    }
  }
}

// Several rows: each surface advances by its own row step.
TEST(ConversionMatrix, RowsAdvanceByEachSurfacesStep) {
  TestSurface source(16, 3, 3, {.storage = Storage::kBottomUp, .padding = 2});
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 3; ++x) source.SetRaw(x, y, 0xF800 >> (y * 5 + x));
  TestSurface destination(24, 4, 4, {.padding = 5});
  destination.FillRaw(0x5A5A5A);
  source->routines->convertRows(destination.get(), 1, 1, 2 * 3, source.get(), 1, 0, 2, 3);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) {
      std::uint32_t expected = 0x5A5A5A;
      if (x >= 1 && x <= 2 && y >= 1) {
        const std::uint32_t word = 0xF800 >> ((y - 1) * 5 + x);
        expected = (((word >> 11) & 31) << 19) | (((word >> 5) & 63) << 10) | ((word & 31) << 3);
      }
      EXPECT_EQ(destination.Raw(x, y), expected) << x << "," << y;
    }
}

}  // namespace
}  // namespace qvx::pixel
