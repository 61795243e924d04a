// The 32-bit TransparentRunForm: exact bytes, the compressed-source blits
// against the plain ones, and the check of forms that come from outside.
#include "pixel/run_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "pixel/pixel32.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::Storage;
using testing::TestSurface;

constexpr std::uint32_t kT = 0x00FF00FF;  // transparent value of most sources here

using testing::Row32;
const CompressedRoutineRow& Compressed32() { return *CompressedRoutineRowOf(kFormat32); }

// Measures and writes the form of a whole surface as the image surface does.
std::vector<std::uint8_t> CompressSurface(TestSurface& s, std::uint8_t prefill = 0xEE) {
  // Receives the form's first 12 bytes: the total size, then the first row's offsets of its counts
  // and of its pixels.
  std::uint8_t header[12];
  const std::uint32_t total = Row32().compressedSize(header, s->pixels, s->width, s->height, s->rowStep,
                                                     s->transparentValue);
  // The 16 bytes past the total keep the prefill unless compress writes too far, which
  // TotalSizeIsWhatCompressWrites looks for.
  std::vector<std::uint8_t> form(total + 16, prefill);
  std::memcpy(form.data(), header, sizeof header);
  Row32().compress(form.data(), s->pixels, s->width, s->height, s->rowStep, s->transparentValue);
  return form;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// The expected bytes spell out the layout: a 4-byte total, an 8-byte entry per row with two
// offsets counted from byte 4, pairs of counts (transparent, then opaque), and last the opaque
// pixels.
TEST(RunForm32, ExactBytesOfSmallForms) {
  struct Case {
    const char* name;
    std::int32_t w, h;
    std::function<std::uint32_t(std::int32_t x, std::int32_t y)> pixel;
    std::vector<std::uint8_t> expected;
  };
  // In "two rows" the entries take 16 bytes, so row 0's counts are at offset 16 and row 1's at 20.
  // The pixels start at 24, and row 0 stores two of them, which puts row 1's at 32. The total is 4
  // + 16 + 8 + 16 = 44. A run of 600 is split into 255, 255 and 90, with a 0 for the opaque count
  // in between.
  const Case cases[] = {
      {"1x1 transparent", 1, 1, [](int, int) { return kT; }, Bytes({14, 0, 0, 0, 8, 0, 0, 0, 10, 0, 0, 0, 1, 0})},
      {"1x1 opaque", 1, 1, [](int, int) { return 0x01020304u; },
       Bytes({18, 0, 0, 0, 8, 0, 0, 0, 10, 0, 0, 0, 0, 1, 4, 3, 2, 1})},
      {"600 transparent", 600, 1, [](int, int) { return kT; },
       Bytes({18, 0, 0, 0, 8, 0, 0, 0, 14, 0, 0, 0, 255, 0, 255, 0, 90, 0})},
      // The transparent colour with a fourth byte is not transparent.
      {"two rows", 5, 2,
       [](int x, int y) -> std::uint32_t {
         const std::uint32_t rows[2][5] = {{kT, 0xAA, kT, kT, kT | 0x01000000}, {0xBB, 0xCC, kT, kT, kT}};
         return rows[y][x];
       },
       Bytes({44, 0, 0, 0, 16, 0, 0, 0, 24, 0, 0, 0, 20, 0, 0, 0, 32, 0, 0, 0,  // entries
              1, 1, 2, 1, 0, 2, 3, 0,                                          // counts
              0xAA, 0, 0, 0, 0xFF, 0, 0xFF, 1, 0xBB, 0, 0, 0, 0xCC, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    // The form lists rows in picture order, so both storage orders must give the same bytes.
    for (const Storage storage : {Storage::kTopDown, Storage::kBottomUp}) {
      TestSurface s(32, c.w, c.h, {.storage = storage});
      s->transparentValue = kT;
      for (std::int32_t y = 0; y < c.h; ++y)
        for (std::int32_t x = 0; x < c.w; ++x) s.SetRaw(x, y, c.pixel(x, y));
      std::vector<std::uint8_t> form = CompressSurface(s);
      // Drops the spare bytes. A wrong total still fails, since it is itself the first four bytes
      // compared.
      form.resize(c.expected.size());
      EXPECT_EQ(form, c.expected) << c.name;
    }
  }
}

TEST(RunForm32, LongOpaqueRunsContinueWith255And0) {
  // A count holds at most 255, so 511 opaque pixels need the pairs (0, 255), (0, 255) and (0, 1),
  // while a run of exactly 255 gets no empty pair after it.
  for (const auto& [width, counts] : {std::pair{256, Bytes({0, 255, 0, 1})}, std::pair{300, Bytes({0, 255, 0, 45})},
                                      std::pair{255, Bytes({0, 255})}, std::pair{511, Bytes({0, 255, 0, 255, 0, 1})}}) {
    TestSurface s(32, width, 1);
    s->transparentValue = kT;
    for (std::int32_t x = 0; x < width; ++x) s.SetRaw(x, 0, 0x10000 + x);
    const std::vector<std::uint8_t> form = CompressSurface(s);
    const std::uint32_t total = Load32(form.data());
    EXPECT_EQ(total, 4 + 8 + counts.size() + 4 * width) << width;
    EXPECT_EQ(std::vector<std::uint8_t>(form.begin() + 12, form.begin() + 12 + counts.size()), counts) << width;
    // The last pixel ends the form, which shows that splitting a run neither repeats nor drops a
    // pixel.
    EXPECT_EQ(Load32(form.data() + 12 + counts.size() + 4 * (width - 1)), 0x10000u + width - 1) << width;
  }
}

// Random images of runs of every length class, transparent value included
// with a fourth byte set here and there.
void PaintRuns(TestSurface& s, std::mt19937& random) {
  // One run in six is long. Lengths of 250 to 520 lie on both sides of 255 and 510, where another
  // pair of counts becomes necessary.
  std::uniform_int_distribution<int> length(1, 40), longRun(250, 520), coin(0, 5);
  for (std::int32_t y = 0; y < s->height; ++y) {
    std::int32_t x = 0;
    bool transparent = coin(random) < 3;
    while (x < s->width) {
      const std::int32_t n = coin(random) == 0 ? longRun(random) : length(random);
      for (std::int32_t i = 0; i < n && x < s->width; ++i, ++x) {
        const std::uint32_t opaque = (random() & 0xFFFFFFFF) | (coin(random) == 0 ? 0 : 1);
        // An opaque pixel that happens to equal kT gets a fourth byte, since it would otherwise
        // count as transparent and lengthen the neighbouring run.
        s.SetRaw(x, y, transparent ? kT : (opaque == kT ? kT | 0x01000000 : opaque));
      }
      transparent = !transparent;
    }
  }
}

TEST(RunForm32, TotalSizeIsWhatCompressWrites) {
  std::mt19937 random(7);
  // Bottom-up storage with padding makes the row step differ from width * 4, so compressing must
  // follow the step it is given and leave the padding out.
  TestSurface s(32, 700, 6, {.storage = Storage::kBottomUp, .padding = 12});
  s->transparentValue = kT;
  PaintRuns(s, random);
  // Every byte up to the total is written (two prefills agree), none after it.
  const std::vector<std::uint8_t> a = CompressSurface(s, 0x00);
  const std::vector<std::uint8_t> b = CompressSurface(s, 0xFF);
  const std::uint32_t total = Load32(a.data());
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + total, b.begin()));
  EXPECT_TRUE(std::all_of(b.begin() + total, b.end(), [](std::uint8_t v) { return v == 0xFF; }));
  EXPECT_TRUE(ValidateTransparentRunForm(a.data(), total, 700, 6, 4));
}

// A compressed view of a plain surface, as an image surface would hold it.
struct CompressedCopy {
  // Takes over the size, the transparent value and the rest of the plain descriptor, then points
  // it at the form. The row step becomes 0 because compressed rows differ in length and are found
  // through their entries.
  explicit CompressedCopy(TestSurface& plain) : form(CompressSurface(plain)), d(plain.d) {
    d.allocation = d.pixels = form.data();
    d.rowStep = d.pitch = 0;
    d.alpha = d.alphaAllocation = nullptr;
    d.routines = CompressedRoutineRowOf(kFormat32);
  }
  // Must stay declared before d and keep its buffer, since d.pixels points into it; a copy of this
  // struct would still point at the original's form.
  std::vector<std::uint8_t> form;
  SurfaceDescriptor d;
};

// Any sub-rectangle drawn from the compressed form gives the pixels of the
// same blit from the plain image: ops 3 and 5, and the ink blits for a
// transparent value that is not 0 (inks whose pixel and row forms agree).
TEST(RunForm32, AnySubRectangleOfACompressedSourceEqualsThePlainBlit) {
  std::mt19937 random(11);
  for (const std::int32_t width : {13, 600}) {
    TestSurface plain(32, width, 5);
    plain->transparentValue = kT;
    PaintRuns(plain, random);
    CompressedCopy compressed(plain);
    // One blit in two versions that differ only in the routine row and so in how the source is
    // read. Both draw from row 1 of a destination 7 rows high, so row 0 and row 6 must stay
    // unchanged.
    struct Op {
      const char* name;
      std::function<void(SurfaceDescriptor*, const SurfaceDescriptor*, int, int, int, int, int, int)> plain, packed;
    };
    std::vector<Op> ops = {
        {"transparent", [](auto d, auto s, int dx, int sx, int sy, int w, int h, int) {
           Row32().blitTransparent(d, dx, 1, s, sx, sy, w, h);
         },
         [](auto d, auto s, int dx, int sx, int sy, int w, int h, int) {
           Compressed32().blitTransparent(d, dx, 1, s, sx, sy, w, h);
         }},
        {"opaque", [](auto d, auto s, int dx, int sx, int sy, int w, int h, int) {
           Row32().blitOpaque(d, dx, 1, s, sx, sy, w, h);
         },
         [](auto d, auto s, int dx, int sx, int sy, int w, int h, int) {
           Compressed32().blitOpaque(d, dx, 1, s, sx, sy, w, h);
         }},
        {"transparent ink", [](auto d, auto s, int dx, int sx, int sy, int w, int h, int ink) {
           Row32().blitTransparentInk(d, dx, 1, s, sx, sy, w, h, ink, 0x40000000 | 50);
         },
         [](auto d, auto s, int dx, int sx, int sy, int w, int h, int ink) {
           Compressed32().blitTransparentInk(d, dx, 1, s, sx, sy, w, h, ink, 0x40000000 | 50);
         }},
        {"opaque ink", [](auto d, auto s, int dx, int sx, int sy, int w, int h, int ink) {
           Row32().blitOpaqueInk(d, dx, 1, s, sx, sy, w, h, ink, 0x40000000 | 50);
         },
         [](auto d, auto s, int dx, int sx, int sy, int w, int h, int ink) {
           Compressed32().blitOpaqueInk(d, dx, 1, s, sx, sy, w, h, ink, 0x40000000 | 50);
         }},
    };
    for (int trial = 0; trial < 150; ++trial) {
      // The ranges keep the rectangle inside both surfaces. Its left and right edges can fall
      // inside a run, so the compressed blit has to start partway through a count, pass over the
      // pixels stored before it, and stop partway through another.
      const int sx = std::uniform_int_distribution<int>(0, width - 1)(random);
      const int w = std::uniform_int_distribution<int>(1, width - sx)(random);
      const int sy = std::uniform_int_distribution<int>(0, 4)(random);
      const int h = std::uniform_int_distribution<int>(1, 5 - sy)(random);
      const int dx = std::uniform_int_distribution<int>(0, width - w)(random);
      const int inks[] = {1, 3, 4, 5, 6, 8, 9, 10, 11, 12};
      const int ink = inks[trial % 10];
      const bool mmx = trial % 2 == 1;
      for (const Op& op : ops) {
        // The two destinations differ in storage order on purpose: Pixels() is compared in picture
        // order, so a compressed blit that ignored the destination's row step would fail.
        TestSurface expected(32, width, 7, {.mmx = mmx}), actual(32, width, 7, {.storage = Storage::kBottomUp, .mmx = mmx});
        for (std::int32_t y = 0; y < 7; ++y)
          for (std::int32_t x = 0; x < width; ++x) {
            // Both destinations start from the same varied pattern, so pixels that a blit should
            // leave alone are checked as well as those it draws.
            const std::uint32_t v = (x * 0x9E3779B9u) ^ (y * 0x85EBCA6Bu);
            expected.SetRaw(x, y, v);
            actual.SetRaw(x, y, v);
          }
        op.plain(expected.get(), plain.get(), dx, sx, sy, w, h, ink);
        op.packed(actual.get(), &compressed.d, dx, sx, sy, w, h, ink);
        ASSERT_EQ(actual.Pixels(), expected.Pixels())
            << op.name << " width " << width << " rect " << sx << "," << sy << " " << w << "x" << h << " ink " << ink
            << " mmx " << mmx;
      }
    }
  }
}

// With a transparent value of 0 the skip runs of an opaque ink blit are left
// by XOR and add and set to 0 by AND.
TEST(RunForm32, OpaqueInkSkipRunsWithTransparentZero) {
  TestSurface plain(32, 4, 1);
  plain->transparentValue = 0;
  // The form's counts are (2, 1) and (1, 0): one skip run before the opaque pixel and one after
  // it.
  const std::uint32_t row[4] = {0, 0, 0x00010101, 0};
  for (std::int32_t x = 0; x < 4; ++x) plain.SetRaw(x, 0, row[x]);
  CompressedCopy compressed(plain);
  struct Case {
    std::int32_t ink;
    std::uint32_t skipped;
  };
  // A skipped pixel counts as the value 0: 0x7F102030 & 0 is 0, while XOR with 0 or adding 0 gives
  // 0x7F102030 back.
  for (const Case c : {Case{4, 0x00000000}, Case{3, 0x7F102030}, Case{9, 0x7F102030}}) {
    TestSurface d(32, 4, 1);
    d.FillRaw(0x7F102030);
    Compressed32().blitOpaqueInk(d.get(), 0, 0, &compressed.d, 0, 0, 4, 1, c.ink, 0);
    EXPECT_EQ(d.Raw(0, 0), c.skipped) << c.ink;
    EXPECT_EQ(d.Raw(3, 0), c.skipped) << c.ink;
  }
}

TEST(RunForm32, OnlyTheFourBlitsExistOnTheCompressedRow) {
  const CompressedRoutineRow& row = Compressed32();
  EXPECT_TRUE(IsCompressedRoutineRow(&row));
  EXPECT_FALSE(IsCompressedRoutineRow(RoutineRowOf(kFormat32)));
  EXPECT_NE(row.blitTransparent, nullptr);
  EXPECT_NE(row.blitTransparentInk, nullptr);
  EXPECT_NE(row.blitOpaque, nullptr);
  EXPECT_NE(row.blitOpaqueInk, nullptr);
  // The casts bring pointers of different function types into one list. Code that may be handed a
  // compressed surface has to test the row before it calls one of these entries, because they are
  // null.
  for (const void* missing : {(void*)row.setPixel, (void*)row.getPixel, (void*)row.fill,
                              (void*)row.blitTransparentCallback, (void*)row.blitOpaqueCallback,
                              (void*)row.mirrorRows, (void*)row.replaceColor, (void*)row.convertRows,
                              (void*)row.compressedSize, (void*)row.compress})
    EXPECT_EQ(missing, nullptr);
}

TEST(RunFormValidation, RefusesMalformedForms) {
  // Three rows of width 6: (2 transparent, 4 opaque), all opaque, all transparent.
  TestSurface s(32, 6, 3);
  s->transparentValue = kT;
  s.FillRaw(0x01);
  s.SetRaw(0, 0, kT);
  s.SetRaw(1, 0, kT);
  for (std::int32_t x = 0; x < 6; ++x) s.SetRaw(x, 2, kT);
  std::vector<std::uint8_t> good = CompressSurface(s);
  // 4 + 24 bytes of entries + 6 bytes of counts + 10 opaque pixels of 4 bytes = 74.
  const std::uint32_t total = Load32(good.data());
  good.resize(total);
  // Shows that the undamaged form is accepted; without this, the refusals below could come from
  // some other cause.
  ASSERT_TRUE(ValidateTransparentRunForm(good.data(), good.size(), 6, 3, 4));
  // Counts: row 0 at 24 (2, 4), row 1 at 26 (0, 6), row 2 at 28 (6, 0); pixels from 30.
  const std::uint32_t counts = 4 + 24;

  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::size_t size;  // 0: the form's own size
    std::int32_t width, height, bytesPerPixel;
  };
  const auto set32 = [](std::size_t at, std::uint32_t v) {
    return [at, v](std::vector<std::uint8_t>& f) { Store32(f.data() + at, v); };
  };
  const auto set8 = [](std::size_t at, std::uint8_t v) {
    return [at, v](std::vector<std::uint8_t>& f) { f[at] = v; };
  };
  const auto none = [](std::vector<std::uint8_t>&) {};
  // Each case breaks one rule. "Pairs exceed the width" turns row 0 into 2 + 5 = 7 pixels instead
  // of 6; "pairs short of the width" leaves row 2 with 5, so that reading on would take pixel
  // bytes for counts. "Row entry out of sequence" gives row 1 the offset 28, where 26 follows from
  // row 0's single pair.
  const Case cases[] = {
      {"buffer shorter than the total", none, total - 1, 6, 3, 4},
      {"buffer shorter than the row entries", none, 20, 6, 3, 4},
      {"total beyond the buffer", set32(0, total + 4), 0, 6, 3, 4},
      {"total inside the row entries", set32(0, 20), 0, 6, 3, 4},
      {"total cuts the pixel area", set32(0, total - 4), 0, 6, 3, 4},
      {"first counts not after the entries", set32(4, 26), 0, 6, 3, 4},
      {"pixel area before the counts", set32(8, 20), 0, 6, 3, 4},
      {"pixel area beyond the total", set32(8, total), 0, 6, 3, 4},
      {"row entry out of sequence", set32(4 + 8 + 0, 28), 0, 6, 3, 4},
      {"row entry pixel offset out of sequence", set32(4 + 8 + 4, 0), 0, 6, 3, 4},
      {"pairs exceed the width", set8(counts + 1, 5), 0, 6, 3, 4},
      {"pairs short of the width", set8(counts + 4, 5), 0, 6, 3, 4},
      {"empty pairs run into the pixels", set8(counts + 4, 0), 0, 6, 3, 4},
      {"copy counts need more pixels than stored",
       [](std::vector<std::uint8_t>& f) {
         // Row 2's pair (6, 0) becomes (0, 6). The width still adds up, but the row now needs 24
         // bytes of pixels, and rows 0 and 1 already use all 40 that are stored.
         f[4 + 24 + 4] = 0;
         f[4 + 24 + 5] = 6;
       },
       0, 6, 3, 4},
      {"wider than the form", none, 0, 7, 3, 4},
      {"taller than the form", none, 0, 6, 4, 4},
      {"negative width", none, 0, -6, 3, 4},
      {"bad pixel size", none, 0, 6, 3, 0},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up from one to the next.
    std::vector<std::uint8_t> form = good;
    c.damage(form);
    EXPECT_FALSE(ValidateTransparentRunForm(form.data(), c.size ? c.size : form.size(), c.width, c.height,
                                            c.bytesPerPixel))
        << c.name;
  }
  EXPECT_FALSE(ValidateTransparentRunForm(nullptr, 100, 6, 3, 4));
}

}  // namespace
}  // namespace qvx::pixel
