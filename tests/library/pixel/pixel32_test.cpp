// The 32-bit row without inks: set, get, fill, mirror, replace, the
// transparent blit with its two alpha paths, the callback blits, and what
// each operation does to the fourth byte.
#include "pixel/pixel32.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "pixel/alpha32.h"
#include "pixel/row_copy.h"
#include "random_pixels.h"
#include "support/vector_levels.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestSurface;

constexpr std::uint32_t kP = 0x80112233;       // bytes 51, 34, 17, 128
constexpr COLORREF32 kC = 0x00332211;           // red 17, green 34, blue 51
constexpr std::uint32_t kPixelOfC = 0x00112233;  // kC's pixel form, fourth byte 0

using testing::Row32;

TEST(Pixel32, SetAndGetPixelKeepTheFourthByte) {
  TestSurface s(32, 2, 2, {.storage = Storage::kBottomUp});
  s.SetRaw(1, 1, 0x80000000);
  Row32().setPixel(s.get(), 1, 1, 0xFF000000 | kC);
  EXPECT_EQ(s.Raw(1, 1), kP);
  EXPECT_EQ(Row32().getPixel(s.get(), 1, 1), kC);
}

TEST(Pixel32, FillWritesPixelFormWithFourthByteZeroAndStepsByTheArgument) {
  TestSurface s(32, 4, 4);
  s.FillRaw(0xFFFFFFFF);
  // A row step of two rows fills rows 0 and 2 only.
  Row32().fill(s.get(), 1, 0, 2 * s->rowStep, 2, 2, kC);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(s.Raw(x, y), (x == 1 || x == 2) && (y % 2 == 0) ? kPixelOfC : 0xFFFFFFFF) << x << "," << y;
}

TEST(Pixel32, MirrorExchangesFromBothEndsAndKeepsTheMiddle) {
  for (const std::int32_t w : {2, 3, 4, 5}) {
    TestSurface s(32, 6, 2, {.storage = Storage::kBottomUp});
    for (std::int32_t x = 0; x < 6; ++x) s.SetRaw(x, 1, 0xA0000000u + x);
    Row32().mirrorRows(s.get(), 1, 1, s->rowStep, w, 1);
    for (std::int32_t x = 0; x < 6; ++x) {
      const std::int32_t from = x >= 1 && x < 1 + w ? 1 + w - 1 - (x - 1) : x;
      EXPECT_EQ(s.Raw(x, 1), 0xA0000000u + from) << "w " << w << " x " << x;
    }
  }
}

TEST(Pixel32, ReplaceColorMatchesColourBytesOnly) {
  TestSurface s(32, 5, 1);
  const std::uint32_t before[5] = {kP, kPixelOfC, 0x00112234, 0x7F112233, 0x00FFFFFF};
  for (std::int32_t x = 0; x < 5; ++x) s.SetRaw(x, 0, before[x]);
  Row32().replaceColor(s.get(), 0, 0, 4, 1, 16, 0x00FFFFFF, kC);
  const std::uint32_t after[5] = {0x00FFFFFF, 0x00FFFFFF, 0x00112234, 0x00FFFFFF, 0x00FFFFFF};
  for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(s.Raw(x, 0), after[x]) << x;
}

TEST(Pixel32, TransparentBlitComparesWholeWords) {
  // Eight opaque words, four transparent ones, then a mix and a remainder.
  const auto transparentAt = [](std::int32_t x) { return x >= 8 && (x < 12 || x % 3 == 0); };
  const std::int32_t w = 37;
  TestSurface source(32, w, 2, {.storage = Storage::kBottomUp}), destination(32, w, 2);
  source->transparentColor = kC;
  source->transparentValue = kPixelOfC;
  destination.FillRaw(0x00FEFEFE);
  for (std::int32_t x = 0; x < w; ++x) source.SetRaw(x, 1, transparentAt(x) ? kPixelOfC : kPixelOfC | ((x + 1) << 24));
  Row32().blitTransparent(destination.get(), 0, 0, source.get(), 0, 1, w, 1);
  for (std::int32_t x = 0; x < w; ++x)
    EXPECT_EQ(destination.Raw(x, 0), transparentAt(x) ? 0x00FEFEFEu : (kPixelOfC | ((x + 1) << 24))) << x;
  for (std::int32_t x = 0; x < w; ++x) EXPECT_EQ(destination.Raw(x, 1), 0x00FEFEFEu) << x;
}

TEST(Pixel32, AlphaPlaneReplacesTheTransparentValue) {
  for (const bool mmx : {false, true}) {
    TestSurface source(32, 3, 1, {.alphaPlane = true, .mmx = mmx}), destination(32, 3, 1);
    source->transparentValue = 0;
    source.FillRaw(0);  // every word is the transparent value
    source.SetRaw(2, 0, 0x44556677);
    source.Alpha(0, 0) = 255;  // copied although transparent by value
    source.Alpha(1, 0) = 0;
    source.Alpha(2, 0) = 0;  // left although not transparent by value
    destination.FillRaw(0x5A010203);
    Row32().blitTransparent(destination.get(), 0, 0, source.get(), 0, 0, 3, 1);
    EXPECT_EQ(destination.Raw(0, 0), 0u);
    EXPECT_EQ(destination.Raw(1, 0), 0x5A010203u);
    EXPECT_EQ(destination.Raw(2, 0), 0x5A010203u);
  }
}

// Partial alphas blend by the path that the SOURCE's MMX bit selects; the
// destination's bit plays no part.
TEST(Pixel32, AlphaBlendPathFollowsTheSourceFlag) {
  struct Case {
    std::uint8_t alpha;
    std::uint32_t plainRed, mmxRed;
  };
  const Case cases[] = {{3, 2, 1}, {128, 127, 127}, {129, 128, 127}, {254, 253, 253}, {1, 0, 0}};
  for (const Case& c : cases) {
    for (const bool sourceMmx : {false, true}) {
      TestSurface source(32, 1, 1, {.alphaPlane = true, .mmx = sourceMmx});
      TestSurface destination(32, 1, 1, {.mmx = !sourceMmx});
      source.SetRaw(0, 0, 0xEEFF0000);
      source.Alpha(0, 0) = c.alpha;
      destination.SetRaw(0, 0, 0x5A000000);
      Row32().blitTransparent(destination.get(), 0, 0, source.get(), 0, 0, 1, 1);
      const std::uint32_t expected = sourceMmx ? 0x5A000000 | (c.mmxRed << 16) : c.plainRed << 16;
      EXPECT_EQ(destination.Raw(0, 0), expected) << "alpha " << int(c.alpha) << " mmx " << sourceMmx;
    }
  }
}

// Whole rectangles (the vector loops of every variant) give, pixel by
// pixel, the two blends' word formulas for random pixels and alphas, fourth
// bytes included, at every width around the vectors' sizes.
TEST(Pixel32, AlphaRowsFollowTheWordFormulasInEveryVariant) {
  std::mt19937 random(3);
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t w : testing::VectorTestWidths()) {
      for (const bool mmx : {false, true}) {
        TestSurface source(32, w + 1, 3, {.storage = Storage::kBottomUp, .alphaPlane = true, .mmx = mmx});
        TestSurface destination(32, w + 2, 3);
        const auto mix = [mmx](std::uint32_t s, std::uint32_t d, std::uint32_t a) {
          return mmx ? p32::AlphaBlendMmx(s, d, a) : p32::AlphaBlendPlain(s, d, a);
        };
        testing::CheckAlphaBlit(source, destination, 0xFFFFFFFF, random, mix,
                                std::string(test::VectorLevelName(level)) + (mmx ? " mmx" : " plain"));
      }
    }
  }
}

COLORREF32 WINAPI PaintUserColour(COLORREF32, COLORREF32, qvx::Word user) { return static_cast<COLORREF32>(user); }

COLORREF32 g_seenSource;
COLORREF32 g_seenDestination;
int g_calls;
COLORREF32 WINAPI Record(COLORREF32 destination, COLORREF32 source, qvx::Word) {
  g_seenDestination = destination;
  g_seenSource = source;
  ++g_calls;
  return destination;
}

TEST(Pixel32, CallbackBlitsSeeColourrefsAndStorePixelForm) {
  TestSurface source(32, 2, 1), destination(32, 2, 1);
  source->transparentValue = 0x00000000;
  source.SetRaw(0, 0, kP);
  source.SetRaw(1, 0, 0x00000000);
  destination.SetRaw(0, 0, 0x7F445566);
  destination.SetRaw(1, 0, 0x7F000001);
  g_calls = 0;
  Row32().blitTransparentCallback(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, Record, 0);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_seenSource, kC);
  EXPECT_EQ(g_seenDestination, 0x00665544u);
  // Bits 24-31 of the returned colour are dropped; the fourth byte is 0.
  Row32().blitTransparentCallback(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, PaintUserColour,
                                  static_cast<qvx::Word>(0xFF0000FF));
  EXPECT_EQ(destination.Raw(0, 0), 0x00FF0000u);
  EXPECT_EQ(destination.Raw(1, 0), 0x7F000001u);  // transparent: not called, pixel kept
  Row32().blitOpaqueCallback(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, PaintUserColour, 0x00010203);
  EXPECT_EQ(destination.Raw(1, 0), 0x00030201u);
}

// What each operation leaves in the fourth byte of what it writes or returns.
TEST(Pixel32, FourthByteTable) {
  constexpr std::uint32_t kDestination = 0x5A000000;
  // Runs one operation from a 2x1 source (P, then a transparent word) over a
  // 2x1 destination of kDestination and returns the destination's first word.
  using Operation = std::function<void(TestSurface& d, TestSurface& s)>;
  struct Row {
    const char* operation;
    bool sourceAlpha;
    bool sourceMmx;
    Operation run;
    std::uint32_t fourthByte;
  };
  const auto blit = [](BlitRoutine routine) {
    return [routine](TestSurface& d, TestSurface& s) { routine(d.get(), 0, 0, s.get(), 0, 0, 2, 1); };
  };
  const auto alphaBlit = [](std::uint8_t a) {
    return [a](TestSurface& d, TestSurface& s) {
      s.Alpha(0, 0) = a;
      Row32().blitTransparent(d.get(), 0, 0, s.get(), 0, 0, 2, 1);
    };
  };
  const Row rows[] = {
      {"set pixel", false, false, [](TestSurface& d, TestSurface&) { Row32().setPixel(d.get(), 0, 0, kC); }, 0x5A},
      {"fill", false, false, [](TestSurface& d, TestSurface&) { Row32().fill(d.get(), 0, 0, d->rowStep, 2, 1, kC); },
       0x00},
      {"transparent blit", false, false, blit(Row32().blitTransparent), 0x80},
      {"alpha 255", true, false, alphaBlit(255), 0x80},
      {"alpha 100, plain", true, false, alphaBlit(100), 0x00},
      {"alpha 100, MMX", true, true, alphaBlit(100), 0x5A},
      {"opaque blit", false, false, blit(Row32().blitOpaque), 0x80},
      {"callback blit", false, false,
       [](TestSurface& d, TestSurface& s) {
         Row32().blitOpaqueCallback(d.get(), 0, 0, s.get(), 0, 0, 2, 1, PaintUserColour, 0x00FFFFFF);
       },
       0x00},
      {"mirror", false, false,
       [](TestSurface& d, TestSurface&) {
         d.SetRaw(1, 0, kP);
         Row32().mirrorRows(d.get(), 0, 0, d->rowStep, 2, 1);
       },
       0x80},
      {"replace colour", false, false,
       [](TestSurface& d, TestSurface&) { Row32().replaceColor(d.get(), 0, 0, 2, 1, 8, kC, 0x00000000); }, 0x00},
  };
  for (const Row& row : rows) {
    TestSurface source(32, 2, 1, {.alphaPlane = row.sourceAlpha, .mmx = row.sourceMmx});
    TestSurface destination(32, 2, 1);
    source.SetRaw(0, 0, kP);
    source.SetRaw(1, 0, 0);
    destination.FillRaw(kDestination);
    row.run(destination, source);
    EXPECT_EQ(destination.Raw(0, 0) >> 24, row.fourthByte) << row.operation;
  }
  // Get pixel returns a COLORREF without it.
  TestSurface s(32, 1, 1);
  s.SetRaw(0, 0, 0xFF000000);
  EXPECT_EQ(Row32().getPixel(s.get(), 0, 0), 0u);
}

}  // namespace
}  // namespace qvx::pixel
