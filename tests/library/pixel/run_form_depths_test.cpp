// The TransparentRunForm of 8-, 15-, 16- and 24-bit pixels: exact sizes and
// counts, the measured size against what is written, and the blits from a
// compressed source against the same blits from the plain image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "pixel/run_form.h"
#include "test_palette.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestPalette;
using testing::TestSurface;

constexpr std::int32_t kRunFormDepths[] = {8, 15, 16, 24};

using testing::RedBluePalette;

// A transparent value with its colour, as the surface keeps them.
void SetTransparent(TestSurface& s, std::uint32_t raw) {
  s->transparentValue = raw;
  switch (s->depth) {
    case 8:
      s->transparentColor = RedBluePalette().Color(raw);
      break;
    case 15:
      s->transparentColor = Layout555::Expand(raw);
      break;
    case 16:
      s->transparentColor = Layout565::Expand(raw);
      break;
    default:
      s->transparentColor = ColorrefOfPixel(raw);
  }
}

std::vector<std::uint8_t> Compress(TestSurface& s, std::uint8_t prefill = 0) {
  std::uint8_t header[12];
  const std::uint32_t total =
      s->routines->compressedSize(header, s->pixels, s->width, s->height, s->rowStep, s->transparentValue);
  std::vector<std::uint8_t> form(total + 16, prefill);  // the caller's 16 spare bytes
  std::memcpy(form.data(), header, sizeof header);
  s->routines->compress(form.data(), s->pixels, s->width, s->height, s->rowStep, s->transparentValue);
  return form;
}

std::vector<std::uint8_t> ByteList(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

TEST(RunFormDepths, SizesAndCounts) {
  struct Case {
    const char* name;
    std::int32_t w;
    bool opaque;
    std::vector<std::uint8_t> counts;
  };
  const Case cases[] = {
      {"1 transparent", 1, false, ByteList({1, 0})},         {"1 opaque", 1, true, ByteList({0, 1})},
      {"300 transparent", 300, false, ByteList({255, 0, 45, 0})},
      {"300 opaque", 300, true, ByteList({0, 255, 0, 45})},  {"600 transparent", 600, false, ByteList({255, 0, 255, 0, 90, 0})},
      {"256 opaque", 256, true, ByteList({0, 255, 0, 1})},   {"255 opaque", 255, true, ByteList({0, 255})},
  };
  for (const std::int32_t depth : kRunFormDepths) {
    const std::uint32_t t = depth == 8 ? 5 : 0x0102;
    for (const Case& c : cases) {
      TestSurface s(depth, c.w, 1);
      SetTransparent(s, t);
      for (std::int32_t x = 0; x < c.w; ++x) s.SetRaw(x, 0, c.opaque ? 0x40 + x % 64 : t);
      const std::vector<std::uint8_t> form = Compress(s);
      const std::uint32_t pixelBytes = c.opaque ? c.w * s->bytesPerPixel : 0;
      const std::uint32_t total = 4 + 8 + static_cast<std::uint32_t>(c.counts.size()) + pixelBytes;
      EXPECT_EQ(Load32(form.data()), total) << depth << " " << c.name;
      EXPECT_EQ(Load32(form.data() + 4), 8u) << depth << " " << c.name;
      EXPECT_EQ(Load32(form.data() + 8), 8u + c.counts.size()) << depth << " " << c.name;
      EXPECT_EQ(std::vector<std::uint8_t>(form.begin() + 12, form.begin() + 12 + c.counts.size()), c.counts)
          << depth << " " << c.name;
      if (c.opaque) {  // the pixels are stored as they are, last one at the end
        const std::uint8_t* last = form.data() + total - s->bytesPerPixel;
        EXPECT_EQ(std::memcmp(last, s->PixelAddress(c.w - 1, 0), s->bytesPerPixel), 0) << depth << " " << c.name;
      }
    }
  }
  // 1 x 1 forms: 14 bytes when transparent; 16 for an opaque 16-bit word.
  TestSurface one(16, 1, 1);
  SetTransparent(one, 0x0102);
  one.SetRaw(0, 0, 0x0103);
  EXPECT_EQ(Load32(Compress(one).data()), 16u);
}

// Runs of every length class, in all four depths.
void PaintRunsAtDepth(TestSurface& s, std::mt19937& random) {
  std::uniform_int_distribution<int> length(1, 40), longRun(250, 520), coin(0, 5);
  const std::uint32_t mask = s->depth == 8 ? 0xFF : s->depth == 24 ? 0xFFFFFF : 0xFFFF;
  const std::uint32_t t = s->transparentValue;
  for (std::int32_t y = 0; y < s->height; ++y) {
    std::int32_t x = 0;
    bool transparent = coin(random) < 3;
    while (x < s->width) {
      const std::int32_t n = coin(random) == 0 ? longRun(random) : length(random);
      for (std::int32_t i = 0; i < n && x < s->width; ++i, ++x) {
        std::uint32_t opaque = random() & mask;
        if (opaque == t) opaque ^= 1;
        s.SetRaw(x, y, transparent ? t : opaque);
      }
      transparent = !transparent;
    }
  }
}

TEST(RunFormDepths, TotalSizeIsWhatCompressWrites) {
  std::mt19937 random(5);
  for (const std::int32_t depth : kRunFormDepths) {
    TestSurface s(depth, 701, 5, {.storage = Storage::kBottomUp, .padding = 3});
    SetTransparent(s, depth == 8 ? 7 : 0x0707);
    PaintRunsAtDepth(s, random);
    const std::vector<std::uint8_t> a = Compress(s, 0x00);
    const std::vector<std::uint8_t> b = Compress(s, 0xFF);
    const std::uint32_t total = Load32(a.data());
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + total, b.begin())) << depth;
    EXPECT_TRUE(std::all_of(b.begin() + total, b.end(), [](std::uint8_t v) { return v == 0xFF; })) << depth;
    EXPECT_TRUE(ValidateTransparentRunForm(a.data(), total, 701, 5, s->bytesPerPixel)) << depth;
  }
}

// A compressed view of a plain surface, as an image surface holds it.
struct CompressedCopyAtDepth {
  explicit CompressedCopyAtDepth(TestSurface& plain) : form(Compress(plain)), d(plain.d) {
    d.allocation = d.pixels = form.data();
    d.rowStep = d.pitch = 0;
    d.alpha = d.alphaAllocation = nullptr;
    d.routines = CompressedRoutineRowOf(d.formatIndex);
  }
  std::vector<std::uint8_t> form;
  SurfaceDescriptor d;
};

enum class Op { kTransparent, kOpaque, kTransparentInk, kOpaqueInk };

void Draw(Op op, const PixelRoutineRow& row, SurfaceDescriptor* d, const SurfaceDescriptor* s, int dx, int sx, int sy,
          int w, int h, int ink) {
  const qvx::Word parameter = 0x40000000 | 50;
  switch (op) {
    case Op::kTransparent:
      return row.blitTransparent(d, dx, 1, s, sx, sy, w, h);
    case Op::kOpaque:
      return row.blitOpaque(d, dx, 1, s, sx, sy, w, h);
    case Op::kTransparentInk:
      return row.blitTransparentInk(d, dx, 1, s, sx, sy, w, h, ink, parameter);
    case Op::kOpaqueInk:
      return row.blitOpaqueInk(d, dx, 1, s, sx, sy, w, h, ink, parameter);
  }
}

// Any sub-rectangle drawn from the compressed form gives the pixels of the
// same blit from the plain image: ops 3 and 5, and the ink blits for inks
// whose fill of a skip run is their row form over transparent pixels.
TEST(RunFormDepths, AnySubRectangleOfACompressedSourceEqualsThePlainBlit) {
  std::mt19937 random(17);
  for (const std::int32_t depth : kRunFormDepths) {
    for (const std::int32_t width : {13, 600}) {
      TestSurface plain(depth, width, 5);
      plain->palette = RedBluePalette().get();
      SetTransparent(plain, depth == 8 ? 9 : 0x1234);
      PaintRunsAtDepth(plain, random);
      CompressedCopyAtDepth compressed(plain);
      for (int trial = 0; trial < 60; ++trial) {
        const int sx = std::uniform_int_distribution<int>(0, width - 1)(random);
        const int w = std::uniform_int_distribution<int>(1, width - sx)(random);
        const int sy = std::uniform_int_distribution<int>(0, 4)(random);
        const int h = std::uniform_int_distribution<int>(1, 5 - sy)(random);
        const int dx = std::uniform_int_distribution<int>(0, width - w)(random);
        const int inks[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
        const int ink = inks[trial % 11];
        const bool mmx = trial % 2 == 1;
        for (const Op op : {Op::kTransparent, Op::kOpaque, Op::kTransparentInk, Op::kOpaqueInk}) {
          // In 15 and 16 bits codes 6 and 12 pass skip runs over but blend
          // transparent pixels of a plain source; in 8 bits their row form,
          // which draws copy runs, writes nothing.
          const bool inkWithoutRuns = ink == 6 || ink == 12;
          if (op == Op::kOpaqueInk && (depth == 15 || depth == 16) && inkWithoutRuns) continue;
          if (op == Op::kTransparentInk && depth == 8 && inkWithoutRuns) continue;
          TestSurface expected(depth, width, 7, {.mmx = mmx});
          TestSurface actual(depth, width, 7, {.storage = Storage::kBottomUp, .mmx = mmx});
          for (TestSurface* d : {&expected, &actual}) {
            (*d)->palette = RedBluePalette().get();
            for (std::int32_t y = 0; y < 7; ++y)
              for (std::int32_t x = 0; x < width; ++x) d->SetRaw(x, y, (x * 0x9E3779B9u) ^ (y * 0x85EBCA6Bu));
          }
          Draw(op, *plain->routines, expected.get(), plain.get(), dx, sx, sy, w, h, ink);
          Draw(op, *compressed.d.routines, actual.get(), &compressed.d, dx, sx, sy, w, h, ink);
          ASSERT_EQ(actual.Pixels(), expected.Pixels())
              << "depth " << depth << " op " << static_cast<int>(op) << " width " << width << " rect " << sx << ","
              << sy << " " << w << "x" << h << " ink " << ink << " mmx " << mmx;
        }
      }
    }
  }
}

// In 15 and 16 bits the opaque ink blit of a compressed source leaves the
// skip runs of codes 6 and 12 as they are, where the plain source's
// transparent pixels are combined like any other.
TEST(RunFormDepths, SixteenBitCodes6And12PassSkipRunsOver) {
  for (const std::int32_t depth : {15, 16}) {
    for (const std::int32_t code : {6, 12}) {
      TestSurface plain(depth, 3, 1);
      SetTransparent(plain, 0x0000);
      plain.SetRaw(0, 0, 0);
      plain.SetRaw(1, 0, 0x7FFF);
      plain.SetRaw(2, 0, 0);
      CompressedCopyAtDepth compressed(plain);
      TestSurface fromPlain(depth, 3, 1), fromForm(depth, 3, 1);
      fromPlain.FillRaw(0x4210);
      fromForm.FillRaw(0x4210);
      const qvx::Word parameter = 0x40000000 | RGB(255, 255, 255);
      plain->routines->blitOpaqueInk(fromPlain.get(), 0, 0, plain.get(), 0, 0, 3, 1, code, parameter);
      compressed.d.routines->blitOpaqueInk(fromForm.get(), 0, 0, &compressed.d, 0, 0, 3, 1, code, parameter);
      EXPECT_EQ(fromForm.Raw(0, 0), 0x4210u) << depth << " code " << code;
      EXPECT_EQ(fromForm.Raw(2, 0), 0x4210u) << depth << " code " << code;
      EXPECT_NE(fromPlain.Raw(0, 0), 0x4210u) << depth << " code " << code;
      EXPECT_EQ(fromForm.Raw(1, 0), fromPlain.Raw(1, 0)) << depth << " code " << code;
    }
  }
}

// In 8 bits the row and fill forms of codes 6 and 12 write nothing: so do
// both ink blits of a compressed source and the opaque ink blit of a plain
// one, while the transparent ink blit of a plain source blends.
TEST(RunFormDepths, EightBitCodes6And12WriteNothingThroughRuns) {
  TestPalette palette({{0, RGB(0, 0, 0)}, {1, RGB(255, 0, 0)}, {2, RGB(0, 0, 255)}, {3, RGB(127, 0, 127)}});
  for (const std::int32_t code : {6, 12}) {
    TestSurface plain(8, 3, 1);
    plain->palette = palette.get();
    SetTransparent(plain, 0);
    plain.SetRaw(0, 0, 0);
    plain.SetRaw(1, 0, 1);
    plain.SetRaw(2, 0, 1);
    CompressedCopyAtDepth compressed(plain);
    const qvx::Word parameter = 0x40000000 | RGB(0, 255, 0);
    const auto draw = [&](const PixelRoutineRow& row, const SurfaceDescriptor* s, bool transparent) {
      TestSurface d(8, 3, 1);
      d->palette = palette.get();
      d.FillRaw(2);
      (transparent ? row.blitTransparentInk : row.blitOpaqueInk)(d.get(), 0, 0, s, 0, 0, 3, 1, code, parameter);
      return d.Pixels();
    };
    const std::vector<std::uint32_t> untouched(3, 2);
    EXPECT_EQ(draw(*compressed.d.routines, &compressed.d, true), untouched) << code;
    EXPECT_EQ(draw(*compressed.d.routines, &compressed.d, false), untouched) << code;
    EXPECT_EQ(draw(*plain->routines, plain.get(), false), untouched) << code;
    EXPECT_EQ(draw(*plain->routines, plain.get(), true), (std::vector<std::uint32_t>{2, 3, 3})) << code;
  }
}

TEST(RunFormDepths, OnlyTheFourBlitsExistOnTheCompressedRows) {
  for (std::int32_t format = 0; format < 5; ++format) {
    const CompressedRoutineRow& row = *CompressedRoutineRowOf(format);
    EXPECT_TRUE(IsCompressedRoutineRow(&row));
    EXPECT_NE(row.blitTransparent, nullptr) << format;
    EXPECT_NE(row.blitTransparentInk, nullptr) << format;
    EXPECT_NE(row.blitOpaque, nullptr) << format;
    EXPECT_NE(row.blitOpaqueInk, nullptr) << format;
    EXPECT_EQ(row.setPixel, nullptr) << format;
    EXPECT_EQ(row.convertRows, nullptr) << format;
    EXPECT_EQ(row.compress, nullptr) << format;
  }
}

}  // namespace
}  // namespace qvx::pixel
