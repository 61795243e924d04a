// The rows of 8, 15, 16 and 24 bits without inks: set and get, fill,
// mirror, colour replacement, the transparent blit with its alpha blend,
// the callback blits, pixel fetch and row stretch, and the routines the
// 8-bit surfaces and the image bank call directly.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "pixel/channel_math.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "random_pixels.h"
#include "support/vector_levels.h"
#include "test_palette.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestPalette;
using testing::TestSurface;

constexpr std::int32_t kDepthsBelow32[] = {8, 15, 16, 24};

TestPalette& DepthsPalette() {
  static TestPalette palette({{0, RGB(0, 0, 0)},
                              {2, RGB(255, 0, 0)},
                              {3, RGB(0, 0, 255)},
                              {4, RGB(127, 0, 127)},
                              {5, RGB(64, 64, 64)},
                              {6, RGB(255, 255, 255)},
                              {7, RGB(248, 0, 0)}});
  return palette;
}

TestSurface& WithPalette(TestSurface& s) {
  s->palette = DepthsPalette().get();
  return s;
}

TEST(PixelDepths, SetAndGetPixel) {
  struct Case {
    std::int32_t depth;
    COLORREF32 set;
    std::uint32_t raw;  // what is stored
    COLORREF32 get;     // what is read back
  };
  const Case cases[] = {
      {8, 0x01000007, 7, 7},                 // bit 24: the low byte is the index, no search
      {8, RGB(255, 0, 0), 2, 2},             // the nearest index of red
      {15, RGB(255, 255, 255), 0x7FFF, RGB(248, 248, 248)},
      {16, RGB(255, 255, 255), 0xFFFF, RGB(248, 252, 248)},
      {15, 0xFF070707, 0x0000, 0},           // packing truncates
      {16, RGB(7, 7, 7), 0x0020, RGB(0, 4, 0)},
      {24, RGB(48, 32, 16), 0x302010, RGB(48, 32, 16)},  // bytes 16, 32, 48
      {24, 0xFF000000 | RGB(1, 2, 3), 0x010203, RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    TestSurface s(c.depth, 3, 2, {.storage = Storage::kBottomUp});
    WithPalette(s);
    s.FillRaw(0xEEEEEE);
    s->routines->setPixel(s.get(), 1, 1, c.set);
    EXPECT_EQ(s.Raw(1, 1), c.raw) << c.depth << " " << std::hex << c.set;
    EXPECT_EQ(s->routines->getPixel(s.get(), 1, 1), c.get) << c.depth << " " << std::hex << c.set;
    EXPECT_EQ(s.Raw(0, 1), s.Raw(2, 0)) << c.depth;  // neighbours untouched
    EXPECT_EQ(s.Raw(2, 1), s.Raw(2, 0)) << c.depth;
  }
  // The unused bit 15 of a 5-5-5 word never reaches the colour.
  TestSurface s(15, 1, 1);
  s.SetRaw(0, 0, 0x801F);
  EXPECT_EQ(s->routines->getPixel(s.get(), 0, 0), RGB(0, 0, 248));
}

// Exactly w pixels per row on both processor paths and in every variant of
// the kernels, rows by the row step argument; the value is an index in 8
// bits and a COLORREF in the others. Rows that touch (the whole width of a
// surface without padding, in either storage order) are filled as one block,
// and still nothing outside them is written.
TEST(PixelDepths, FillWritesExactlyTheRectangle) {
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : kDepthsBelow32) {
      const std::uint32_t value = depth == 8 ? 6 : RGB(255, 255, 255);
      const std::uint32_t stored = depth == 8 ? 6 : depth == 15 ? 0x7FFF : depth == 16 ? 0xFFFF : 0xFFFFFF;
      for (const bool mmx : {false, true}) {
        for (const std::int32_t w : {1, 5, 35, 64, 67, 131}) {
          TestSurface s(depth, w + 2, 5, {.storage = Storage::kBottomUp, .mmx = mmx});
          s.FillRaw(0x5A5A5A);
          s->routines->fill(s.get(), 1, 1, 2 * s->rowStep, w, 2, value);
          for (std::int32_t y = 0; y < 5; ++y)
            for (std::int32_t x = 0; x < w + 2; ++x) {
              const bool inside = x >= 1 && x <= w && (y == 1 || y == 3);
              ASSERT_EQ(s.Raw(x, y), inside ? stored : s.Raw(0, 0))
                  << test::VectorLevelName(level) << " " << depth << " mmx " << mmx << " w " << w << " at " << x
                  << "," << y;
            }
        }
      }
      for (const Storage storage : {Storage::kTopDown, Storage::kBottomUp}) {
        for (const std::int32_t w : {4, 8, 36, 64, 100}) {
          TestSurface s(depth, w, 6, {.storage = storage});
          ASSERT_EQ(s->pitch, w * s->bytesPerPixel);
          s.FillRaw(0x5A5A5A);
          s->routines->fill(s.get(), 0, 1, s->rowStep, w, 4, value);
          for (std::int32_t y = 0; y < 6; ++y)
            for (std::int32_t x = 0; x < w; ++x)
              ASSERT_EQ(s.Raw(x, y), y >= 1 && y <= 4 ? stored : 0x5A5A5A & (depth == 8 ? 0xFF : depth <= 16 ? 0xFFFF : 0xFFFFFF))
                  << test::VectorLevelName(level) << " " << depth << " w " << w << " at " << x << "," << y;
          // The spare bytes behind the last row stay.
          EXPECT_EQ(s.Memory().back(), 0xCD);
        }
      }
    }
  }
}

TEST(PixelDepths, MirrorExchangesFromBothEnds) {
  for (const std::int32_t depth : kDepthsBelow32) {
    for (const std::int32_t w : {2, 3, 6}) {
      TestSurface s(depth, 8, 2);
      for (std::int32_t x = 0; x < 8; ++x) s.SetRaw(x, 1, 0x10 + x);
      s->routines->mirrorRows(s.get(), 1, 1, s->rowStep, w, 1);
      for (std::int32_t x = 0; x < 8; ++x) {
        const std::int32_t from = x >= 1 && x <= w ? w + 1 - x : x;
        EXPECT_EQ(s.Raw(x, 1), 0x10u + from) << depth << " w " << w << " x " << x;
      }
    }
  }
}

TEST(PixelDepths, ReplaceColourMatchesThePackedOldColour) {
  struct Case {
    std::int32_t depth;
    COLORREF32 oldColour, newColour;
    std::uint32_t before[4];
    std::uint32_t after[4];
  };
  const Case cases[] = {
      // Channels below 8 pack to 0, so the word 0 is what matches.
      {15, RGB(7, 7, 7), RGB(255, 0, 0), {0x0000, 0x0001, 0x8000, 0x0000}, {0x7C00, 0x0001, 0x8000, 0x7C00}},
      {16, RGB(0, 4, 0), RGB(0, 0, 255), {0x0020, 0x0000, 0x0020, 0x0021}, {0x001F, 0x0000, 0x001F, 0x0021}},
      {24, RGB(1, 2, 3), RGB(48, 32, 16), {0x010203, 0x030201, 0x010203, 0}, {0x302010, 0x030201, 0x302010, 0}},
  };
  for (const Case& c : cases) {
    TestSurface s(c.depth, 5, 1);
    for (std::int32_t x = 0; x < 4; ++x) s.SetRaw(x, 0, c.before[x]);
    s->routines->replaceColor(s.get(), 0, 0, 3, 1, 3 * s->bytesPerPixel, c.newColour, c.oldColour);
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(s.Raw(x, 0), c.after[x]) << c.depth << " x " << x;
    EXPECT_EQ(s.Raw(3, 0), c.before[3]) << c.depth;
  }
  // A 24-bit surface of width 1: only the three bytes of each row's pixel.
  TestSurface narrow(24, 1, 3, {.padding = 1});
  narrow.FillRaw(0x112233);
  const std::vector<std::uint8_t> before = narrow.Memory();
  narrow->routines->replaceColor(narrow.get(), 0, 0, 1, 3, 3, RGB(1, 1, 1), RGB(0x11, 0x22, 0x33));
  for (std::size_t i = 0; i < before.size(); ++i) {
    const bool pixel = i % narrow->pitch < 3 && i < 3 * static_cast<std::size_t>(narrow->pitch);
    EXPECT_EQ(narrow.Memory()[i], pixel ? 1 : before[i]) << i;
  }
}

TEST(PixelDepths, EightBitIndexRoutines) {
  TestSurface s(8, 6, 2, {.storage = Storage::kBottomUp});
  const std::uint8_t row[6] = {1, 2, 1, 3, 1, 1};
  for (std::int32_t x = 0; x < 6; ++x) s.SetRaw(x, 1, row[x]);
  s.SetRaw(0, 0, 1);
  ReplaceColorRoutine8(s.get(), 1, 1, 4, 1, 9, 1);
  const std::uint32_t replaced[6] = {1, 2, 9, 3, 9, 1};
  for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(s.Raw(x, 1), replaced[x]) << x;
  // The row's entry takes indices too; row bytes play no part.
  s->routines->replaceColor(s.get(), 0, 1, 6, 1, 12345, 7, 9);
  EXPECT_EQ(s.Raw(2, 1), 7u);
  EXPECT_EQ(s.Raw(0, 0), 1u);

  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(255 - i);
  RemapIndicesRoutine(s.get(), s->rowStep, 2, 2, table);
  EXPECT_EQ(s.Raw(0, 0), 254u);
  EXPECT_EQ(s.Raw(1, 1), 253u);
  EXPECT_EQ(s.Raw(2, 1), 7u);  // outside the 2 x 2 rectangle
  RemapIndicesRoutine(s.get(), s->rowStep, 2, 2, nullptr);
  EXPECT_EQ(s.Raw(0, 0), 254u);
}

TEST(PixelDepths, SixteenColourConverters) {
  // Planar, w = 3: one plane row of 2 bytes per plane. Pixels 9, 0, 15.
  const std::uint8_t planar[] = {
      0xA0, 0x00, 0x20, 0x00, 0x20, 0x00, 0xA0, 0x00,  // row 0: planes 0-3
      0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // row 1: pixels 0, 0, 1
      0x40, 0x00,                                       // mask row 0: pixel 1 transparent
      0x80, 0x00,                                       // mask row 1: pixel 0 transparent
  };
  std::uint8_t out[2][4];
  ConvertPlanar16To8(&out[0][0], planar, 3, 2, 0, 0xEE);
  EXPECT_EQ(std::vector<std::uint8_t>(&out[0][0], &out[0][4]), (std::vector<std::uint8_t>{249, 0, 255, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(&out[1][0], &out[1][4]), (std::vector<std::uint8_t>{0, 0, 1, 0}));
  ConvertPlanar16To8(&out[0][0], planar, 3, 2, 1, 0xEE);
  EXPECT_EQ(std::vector<std::uint8_t>(&out[0][0], &out[0][4]), (std::vector<std::uint8_t>{249, 0, 255, 0xEE}));
  EXPECT_EQ(std::vector<std::uint8_t>(&out[1][0], &out[1][4]), (std::vector<std::uint8_t>{0, 0xEE, 1, 0xEE}));

  // Packed, w = 3: rows of 2 bytes, high nibble first. Pixels 9, 0, 15 and 0, 7, 8.
  const std::uint8_t packed[] = {0x90, 0xF0, 0x07, 0x80, 0x08, 0x00, 0x00, 0x80};
  ConvertPacked4To8(&out[0][0], packed, 3, 2, 0, 0xEE);
  EXPECT_EQ(std::vector<std::uint8_t>(&out[0][0], &out[0][4]), (std::vector<std::uint8_t>{249, 0, 255, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(&out[1][0], &out[1][4]), (std::vector<std::uint8_t>{0, 7, 248, 0}));
  ConvertPacked4To8(&out[0][0], packed, 3, 2, 1, 0xEE);
  EXPECT_EQ(std::vector<std::uint8_t>(&out[0][0], &out[0][4]), (std::vector<std::uint8_t>{249, 0, 255, 0xEE}));
  EXPECT_EQ(std::vector<std::uint8_t>(&out[1][0], &out[1][4]), (std::vector<std::uint8_t>{0xEE, 7, 0, 0xEE}));
}

// Without alpha plane: every pixel that differs from the raw transparent
// value, be it in a single byte, is copied as it is (5-5-5 words with bit 15
// included), across vector boundaries and in the remainder of a row.
TEST(PixelDepths, TransparentBlitCopiesWhatIsNotTheTransparentValue) {
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : kDepthsBelow32) {
      const std::uint32_t transparent = depth == 8 ? 0x03 : depth == 24 ? 0x0000FF : depth == 15 ? 0x7C1F : 0xF81F;
      const std::int32_t bytes = BytesPerPixelOfDepth(depth);
      const std::int32_t w = 53;
      const auto transparentAt = [](std::int32_t x) { return (x >= 16 && x < 32) || (x >= 34 && x % 3 == 0); };
      const auto opaqueAt = [&](std::int32_t x) {
        if (depth == 15 && x % 4 == 3) return transparent | 0x8000;
        return transparent ^ (1u << (8 * (x % bytes) + x % 7));
      };
      TestSurface source(depth, w, 2, {.storage = Storage::kBottomUp}), destination(depth, w, 1);
      source->transparentValue = transparent;
      for (std::int32_t x = 0; x < w; ++x) source.SetRaw(x, 1, transparentAt(x) ? transparent : opaqueAt(x));
      destination.FillRaw(0x5A5A5A);
      const std::uint32_t kept = destination.Raw(0, 0);
      source->routines->blitTransparent(destination.get(), 0, 0, source.get(), 0, 1, w, 1);
      for (std::int32_t x = 0; x < w; ++x)
        EXPECT_EQ(destination.Raw(x, 0), transparentAt(x) ? kept : opaqueAt(x))
            << test::VectorLevelName(level) << " " << depth << " x " << x;
    }
  }
}

// Random runs of transparent pixels, of pixels one bit away from the
// transparent value and of other pixels, at every width around the vectors'
// sizes, in every variant: exactly the pixels that are not the transparent
// value are copied, and nothing beside the rectangle changes.
TEST(PixelDepths, TransparentBlitsOfRandomRunsInEveryVariant) {
  std::mt19937 random(31);
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : {8, 15, 16, 24, 32}) {
      const std::int32_t bytes = BytesPerPixelOfDepth(depth);
      const std::uint32_t mask = bytes == 4 ? 0xFFFFFFFF : (1u << (8 * bytes)) - 1;
      for (const std::int32_t w : testing::VectorTestWidths()) {
        const std::uint32_t transparent = random() & mask;
        TestSurface source(depth, w + 1, 3), destination(depth, w + 2, 3, {.storage = Storage::kBottomUp});
        source->transparentValue = transparent;
        std::uniform_int_distribution<int> length(1, 40), kind(0, 2);
        std::int32_t at = 0;
        while (at < (w + 1) * 3) {
          const int k = kind(random);
          for (int n = length(random); n > 0 && at < (w + 1) * 3; --n, ++at) {
            const std::uint32_t oneBitAway = transparent ^ (1u << (random() % (8 * bytes)));
            source.SetRaw(at % (w + 1), at / (w + 1), k == 0 ? transparent : k == 1 ? oneBitAway : random() & mask);
          }
        }
        for (std::int32_t y = 0; y < 3; ++y)
          for (std::int32_t x = 0; x < w + 2; ++x) destination.SetRaw(x, y, random() & mask);
        const std::vector<std::uint32_t> original = destination.Pixels();
        source->routines->blitTransparent(destination.get(), 2, 0, source.get(), 1, 0, w, 3);
        for (std::int32_t y = 0; y < 3; ++y) {
          for (std::int32_t x = 0; x < w + 2; ++x) {
            const std::uint32_t d = original[static_cast<std::size_t>(y) * (w + 2) + x];
            const std::uint32_t s = x >= 2 ? source.Raw(x - 1, y) : transparent;
            ASSERT_EQ(destination.Raw(x, y), s == transparent ? d : s)
                << test::VectorLevelName(level) << " depth " << depth << " w " << w << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// With an alpha plane the transparent value is not consulted; partial alphas
// mix per channel as (S x a + D x (256 - a)) >> 8.
TEST(PixelDepths, AlphaPlaneBlend) {
  struct Case {
    std::int32_t depth;
    std::uint32_t s, d;
    std::uint32_t a, mixed;
  };
  const Case cases[] = {
      {15, 0x7C00, 0x0000, 128, 15u << 10},  // 248 x 128 / 256 = 124: field 15
      {16, 0xF800, 0x0000, 128, 15u << 11},
      {16, 0xF81F, 0x07E0, 64, 0x3DE7},      // red and blue 62, green 189: fields 7, 47, 7
      {24, 0xFF0000, 0x0000FF, 3, 0x0200FC},
      {8, 2, 3, 128, 4},                     // red over blue in the palettes: (127, 0, 127)
      {8, 2, 3, 255, 2},
  };
  for (const Case& c : cases) {
    TestSurface source(c.depth, 3, 1, {.alphaPlane = true}), destination(c.depth, 3, 1);
    WithPalette(source);
    WithPalette(destination);
    source->transparentValue = c.s;
    source.FillRaw(c.s);
    source.Alpha(0, 0) = 255;
    source.Alpha(1, 0) = 0;
    source.Alpha(2, 0) = static_cast<std::uint8_t>(c.a);
    destination.FillRaw(c.d);
    source->routines->blitTransparent(destination.get(), 0, 0, source.get(), 0, 0, 3, 1);
    EXPECT_EQ(destination.Raw(0, 0), c.s) << c.depth;
    EXPECT_EQ(destination.Raw(1, 0), c.d) << c.depth;
    EXPECT_EQ(destination.Raw(2, 0), c.mixed) << c.depth << " alpha " << c.a;
  }
}

// Whole rectangles (the vector loops of 15, 16 and 24 bits in every variant)
// give, pixel by pixel, the word formula for random pixels and alphas at
// every width around the vectors' sizes: 15/16 bits mix the expansions and
// pack, 24 bits mix the raw value's bytes.
TEST(PixelDepths, AlphaRowsFollowTheWordFormulaInEveryVariant) {
  std::mt19937 random(19);
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : {15, 16, 24}) {
      const auto mix = [depth](std::uint32_t s, std::uint32_t d, std::uint32_t a) -> std::uint32_t {
        if (depth == 24) return AlphaMix(s, d, a);
        if (depth == 16) return Layout565::Pack(AlphaMix(Layout565::Expand(s), Layout565::Expand(d), a));
        return Layout555::Pack(AlphaMix(Layout555::Expand(s), Layout555::Expand(d), a));
      };
      for (const std::int32_t w : testing::VectorTestWidths()) {
        TestSurface source(depth, w + 1, 3, {.alphaPlane = true});
        TestSurface destination(depth, w + 2, 3, {.storage = Storage::kBottomUp});
        testing::CheckAlphaBlit(source, destination, depth == 24 ? 0xFFFFFF : 0xFFFF, random, mix,
                                std::string(test::VectorLevelName(level)) + " depth " + std::to_string(depth));
      }
    }
  }
}

COLORREF32 g_destination, g_source;
int g_recordedCalls;
COLORREF32 WINAPI RecordColours(COLORREF32 destination, COLORREF32 source, qvx::Word user) {
  g_destination = destination;
  g_source = source;
  ++g_recordedCalls;
  return static_cast<COLORREF32>(user);
}

// The callback gets the destination's colour first, then the source's, and
// its result is stored in the depth's form; the transparent blit never calls
// it for a transparent source pixel.
TEST(PixelDepths, CallbackBlits) {
  struct Case {
    std::int32_t depth;
    std::uint32_t s, d;
    COLORREF32 sourceColour, destinationColour;
    COLORREF32 result;
    std::uint32_t stored;
  };
  const Case cases[] = {
      {8, 2, 3, RGB(255, 0, 0), RGB(0, 0, 255), RGB(128, 0, 128), 4},
      {15, 0x7C00, 0x001F, RGB(248, 0, 0), RGB(0, 0, 248), 0xFFFFFFFF, 0x7FFF},
      {16, 0xF800, 0x001F, RGB(248, 0, 0), RGB(0, 0, 248), 0xFFFFFFFF, 0xFFFF},
      {24, 0x302010, 0x000001, RGB(48, 32, 16), RGB(0, 0, 1), 0xFF000000 | RGB(1, 2, 3), 0x010203},
  };
  for (const Case& c : cases) {
    TestSurface source(c.depth, 2, 1), destination(c.depth, 2, 1);
    WithPalette(source);
    WithPalette(destination);
    source->transparentValue = c.d;
    source.SetRaw(0, 0, c.s);
    source.SetRaw(1, 0, c.d);  // transparent
    destination.FillRaw(c.d);
    g_recordedCalls = 0;
    source->routines->blitTransparentCallback(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, RecordColours, c.result);
    EXPECT_EQ(g_recordedCalls, 1) << c.depth;
    EXPECT_EQ(g_source, c.sourceColour) << c.depth;
    EXPECT_EQ(g_destination, c.destinationColour) << c.depth;
    EXPECT_EQ(destination.Raw(0, 0), c.stored) << c.depth;
    EXPECT_EQ(destination.Raw(1, 0), c.d) << c.depth;
    g_recordedCalls = 0;
    source->routines->blitOpaqueCallback(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, RecordColours, c.result);
    EXPECT_EQ(g_recordedCalls, 2) << c.depth;
    EXPECT_EQ(destination.Raw(1, 0), c.stored) << c.depth;
  }
}

TEST(PixelDepths, FetchAndStretch) {
  for (const std::int32_t depth : kDepthsBelow32) {
    const std::int32_t bytes = BytesPerPixelOfDepth(depth);
    const std::int32_t format = FormatIndexOfDepth(depth);
    std::vector<std::uint8_t> source(4 * bytes);
    for (std::int32_t i = 0; i < 4; ++i)
      for (std::int32_t b = 0; b < bytes; ++b) source[i * bytes + b] = static_cast<std::uint8_t>(0xA0 + i + 16 * b);
    const auto raw = [&](const std::uint8_t* p) {
      std::uint32_t v = 0;
      std::memcpy(&v, p, bytes);
      return v;
    };
    const std::uint8_t* at = source.data() + bytes;
    EXPECT_EQ(PixelFetchRoutineOf(format)(&at), raw(source.data() + bytes)) << depth;
    EXPECT_EQ(at, source.data() + 2 * bytes) << depth;
    struct Stretch {
      std::int32_t from, to;
      std::vector<std::int32_t> picked;
    };
    for (const Stretch& s : {Stretch{3, 4, {0, 1, 2, 2}}, Stretch{4, 2, {0, 2}}, Stretch{2, 5, {0, 0, 1, 1, 1}}}) {
      std::vector<std::uint8_t> out((s.to + 1) * bytes, 0xEE);
      StretchRowRoutineOf(format)(source.data(), out.data(), s.from, s.to, (static_cast<std::uint32_t>(s.to) << 16) / s.from);
      for (std::int32_t i = 0; i < s.to; ++i)
        EXPECT_EQ(raw(out.data() + i * bytes), raw(source.data() + s.picked[i] * bytes)) << depth << " " << i;
      EXPECT_EQ(out[s.to * bytes], 0xEE) << depth;
    }
    // Clipped: only columns in [clip left, clip right); nothing when clip right is the destination x.
    std::vector<std::uint8_t> out(6 * bytes, 0xEE);
    StretchRowClippedRoutineOf(format)(source.data(), out.data(), 2, 5, (5u << 16) / 2, 10, 11, 13);
    const std::int32_t expected[5] = {-1, 0, 1, -1, -1};
    for (std::int32_t i = 0; i < 5; ++i)
      EXPECT_EQ(raw(out.data() + i * bytes), expected[i] < 0 ? raw(out.data() + 5 * bytes) : raw(source.data() + expected[i] * bytes))
          << depth << " " << i;
    std::vector<std::uint8_t> none(6 * bytes, 0xEE);
    StretchRowClippedRoutineOf(format)(source.data(), none.data(), 2, 5, (5u << 16) / 2, 10, 0, 10);
    EXPECT_EQ(none, std::vector<std::uint8_t>(6 * bytes, 0xEE)) << depth;
  }
}

}  // namespace
}  // namespace qvx::pixel
