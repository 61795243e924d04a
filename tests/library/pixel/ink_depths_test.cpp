// The inks of 8, 15, 16 and 24 bits: one table per depth of every code's
// pixel, row and fill results, checked through the routines of both sets
// and through the blits that use them; the layout of the sets; and the MMX
// blend against the plain one for every coefficient.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "pixel/channel_math.h"
#include "pixel/ink.h"
#include "pixel/pixel_words.h"
#include "test_palette.h"
#include "ink_cases.h"
#include "support/vector_levels.h"
#include "test_surface.h"

namespace qvx::pixel {
namespace {

using testing::TestPalette;
using testing::TestSurface;

using testing::InkCase;

// 8 bits: indices. S = 10 (200,40,0), D = 11 (100,10,5), T = 2 (255,0,0);
// every colour result is an entry of the palette below, and no two of them
// share a cell of the 5-5-5 cache.
TestPalette& Palette8() {
  static TestPalette palette({{0, RGB(0, 0, 0)},      {2, RGB(255, 0, 0)},    {10, RGB(200, 40, 0)},
                              {11, RGB(100, 10, 5)},  {20, RGB(150, 25, 2)},  {21, RGB(177, 5, 2)},
                              {22, RGB(50, 5, 2)},    {23, RGB(227, 20, 0)},  {24, RGB(255, 50, 5)},
                              {25, RGB(255, 10, 5)},  {26, RGB(47, 47, 47)},  {27, RGB(31, 31, 31)},
                              {28, RGB(0, 0, 5)},     {29, RGB(0, 10, 5)}});
  return palette;
}

const InkCase kInks8[] = {
    // code, parameter, S, D, T, pixel, row, fill, fill with T = 0
    {1, 64, 10, 11, 2, 20, 20, 21, 22},
    {2, 0, 10, 11, 2, 245, 245, 253, 255},  // on the index, whatever the palette holds
    {3, 0, 10, 11, 2, 1, 1, 9, 11},
    {4, 0, 10, 11, 2, 10, 10, 2, 0},
    {5, 0, 10, 11, 2, 11, 11, 11, 11},
    // Codes 6 and 12 write nothing in their row and fill forms.
    {6, 0x400000FF, 10, 11, 2, 20, 11, 11, 11},
    {6, 0x400000FF, 10, 0, 2, 23, 0, 0, 0},  // index 0 is the background: blended with red
    {8, 0, 10, 11, 2, 1, 1, 9, 11},
    {9, 0, 10, 11, 2, 24, 24, 25, 11},
    // Mono weighs red 2, green 9, blue 5: (200,40,0) gives 47, red 31.
    {10, 0, 10, 11, 2, 26, 26, 27, 0},
    {11, 0, 10, 11, 2, 28, 28, 29, 11},
    {12, 0x40010101, 10, 11, 2, 20, 11, 11, 11},
    {12, 0x40050A64, 10, 11, 2, 11, 11, 11, 11},  // D's colour is the parameter's
};

// 5-5-5 words: S and D carry the unused bit 15, which the logical codes keep
// and the arithmetic ones drop.
const InkCase kInks15[] = {
    {1, 0x00000040, 0xFC1F, 0xA94A, 0x03E0, 0x50B4, 0x50B4, 0x1685, 0x14A5},
    {2, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x03E0, 0x03E0, 0xFC1F, 0xFFFF},
    {3, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x5555, 0x5555, 0xAAAA, 0xA94A},
    {4, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0xA80A, 0xA80A, 0x0140, 0x0000},
    {5, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0xFD5F, 0xFD5F, 0xABEA, 0xA94A},
    {6, 0x400000FF, 0xFC1F, 0xA94A, 0x03E0, 0x50B4, 0x50B4, 0xA94A, 0xA94A},
    {6, 0x400000FF, 0xFC1F, 0x03E0, 0x03E0, 0x7C0F, 0x7C0F, 0x03E0, 0x03E0},
    {8, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x0140, 0x0140, 0xA80A, 0xA94A},
    {9, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x7D5F, 0x7D5F, 0x2BEA, 0xA94A},
    {10, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x35AD, 0x35AD, 0x4631, 0x0000},
    {11, 0x00000000, 0xFC1F, 0xA94A, 0x03E0, 0x0140, 0x0140, 0x280A, 0xA94A},
    {12, 0x20C8140A, 0xFC1F, 0xA94A, 0x03E0, 0x6459, 0x6459, 0xA94A, 0xA94A},
    {12, 0x20C8140A, 0xFC1F, 0x0459, 0x03E0, 0x0459, 0x0459, 0x0459, 0x0459},  // the colour packed 5-5-5
};

const InkCase kInks16[] = {
    {1, 0x00000040, 0xA145, 0x5AEB, 0x07E0, 0x7A08, 0x7A08, 0x2D65, 0x2965},
    {2, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0x5EBA, 0x5EBA, 0xF81F, 0xFFFF},
    {3, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0xFBAE, 0xFBAE, 0x5D0B, 0x5AEB},
    {4, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0x0041, 0x0041, 0x02E0, 0x0000},
    {5, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0xFBEF, 0xFBEF, 0x5FEB, 0x5AEB},
    {6, 0x400000FF, 0xA145, 0x5AEB, 0x07E0, 0x7A08, 0x7A08, 0x5AEB, 0x5AEB},
    {6, 0x400000FF, 0xA145, 0x07E0, 0x07E0, 0xC8A2, 0xC8A2, 0x07E0, 0x07E0},
    {8, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0x5AAA, 0x5AAA, 0x580B, 0x5AEB},
    {9, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0xFC30, 0xFC30, 0x5FEB, 0x5AEB},
    {10, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0x4A69, 0x4A69, 0x8C71, 0x0000},
    {11, 0x00000000, 0xA145, 0x5AEB, 0x07E0, 0x01A6, 0x01A6, 0x580B, 0x5AEB},
    {12, 0x20C8140A, 0xA145, 0x5AEB, 0x07E0, 0x89A6, 0x89A6, 0x5AEB, 0x5AEB},
    {12, 0x20C8140A, 0xA145, 0x08B9, 0x07E0, 0x08B9, 0x08B9, 0x08B9, 0x08B9},  // the colour packed 5-6-5
};

const InkCase kInks24[] = {
    {1, 0x00000040, 0xFF6432, 0x0A14C8, 0x204060, 0x843C7D, 0x843C7D, 0x152A94, 0x050A64},
    {2, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0x009BCD, 0x009BCD, 0xDFBF9F, 0xFFFFFF},
    {3, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0xF570FA, 0xF570FA, 0x2A54A8, 0x0A14C8},
    {4, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0x0A0400, 0x0A0400, 0x000040, 0x000000},
    {5, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0xFF74FA, 0xFF74FA, 0x2A54E8, 0x0A14C8},
    {6, 0x400000FF, 0xFF6432, 0x0A14C8, 0x204060, 0x843C7D, 0x843C7D, 0x152A94, 0x050A64},
    {6, 0x400000FF, 0xFF6432, 0x204060, 0x204060, 0xFF3219, 0xFF3219, 0x8F2030, 0x102030},
    {8, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0x0010C8, 0x0010C8, 0x0A1488, 0x0A14C8},
    {9, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0xFF78FA, 0xFF78FA, 0x2A54FF, 0x0A14C8},
    {10, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0x8E8E8E, 0x8E8E8E, 0x3A3A3A, 0x000000},
    {11, 0x00000000, 0xFF6432, 0x0A14C8, 0x204060, 0x000096, 0x000096, 0x000068, 0x0A14C8},
    {12, 0x200A0B0C, 0xFF6432, 0x0A14C8, 0x204060, 0xC15057, 0xC15057, 0x1A357A, 0x020532},
    {12, 0x20C8140A, 0xFF6432, 0x0A14C8, 0x204060, 0x0A14C8, 0x0A14C8, 0x0A14C8, 0x0A14C8},
};

struct DepthTable {
  std::int32_t depth;
  const InkCase* begin;
  const InkCase* end;
};

const DepthTable kTables[] = {
    {8, std::begin(kInks8), std::end(kInks8)},
    {15, std::begin(kInks15), std::end(kInks15)},
    {16, std::begin(kInks16), std::end(kInks16)},
    {24, std::begin(kInks24), std::end(kInks24)},
};

// The COLORREF of a raw transparent value, as the surface keeps it beside it.
COLORREF32 TransparentColorOf(std::int32_t depth, std::uint32_t t) {
  switch (depth) {
    case 8:
      return Palette8().Color(t);
    case 15:
      return ((t >> 7) & 0xF8) | ((t << 6) & 0xF800) | ((t << 19) & 0xF80000);
    case 16:
      return ((t >> 8) & 0xF8) | ((t << 5) & 0xFC00) | ((t << 19) & 0xF80000);
    default:
      return ColorrefOfPixel(t);
  }
}

InkContext DepthContextFor(const InkCase& c, std::uint32_t t, std::int32_t depth) {
  InkContext context{};
  context.destinationPalette = Palette8().get();
  context.parameter = static_cast<qvx::Word>(c.parameter);
  context.sourceTransparentColor = TransparentColorOf(depth, t);
  context.sourceTransparentValue = t;
  return context;
}

std::uint32_t ReadRaw(const std::uint8_t* p, std::int32_t bytes) {
  std::uint32_t v = 0;
  std::memcpy(&v, p, bytes);
  return v;
}

TEST(InkDepths, TablesThroughTheRoutinesOfBothSets) {
  for (const DepthTable& table : kTables) {
    const std::int32_t format = FormatIndexOfDepth(table.depth);
    const std::int32_t bytes = BytesPerPixelOfDepth(table.depth);
    for (const bool mmx : {false, true}) {
      for (const InkCase* c = table.begin; c != table.end; ++c) {
        SCOPED_TRACE(::testing::Message() << "depth " << table.depth << " code " << c->code << " D " << std::hex
                                          << c->d << " mmx " << mmx);
        const InkCodeRoutines r = InkRoutinesFor(format, mmx, c->code, table.depth);
        InkContext context = DepthContextFor(*c, c->t, table.depth);
        r.setup(&context);
        EXPECT_EQ(r.pixel(&context, c->s, c->d), c->pixel);
        std::uint8_t source[8], destination[8];
        std::memcpy(source, &c->s, 4);
        std::memset(destination, 0xEE, sizeof destination);
        std::memcpy(destination, &c->d, bytes);
        r.row(&context, source, destination, 1);
        EXPECT_EQ(ReadRaw(destination, bytes), c->row);
        EXPECT_EQ(destination[bytes], 0xEE);  // one pixel only
        std::memcpy(destination, &c->d, bytes);
        r.fill(&context, destination, 1);
        EXPECT_EQ(ReadRaw(destination, bytes), c->fill);
        EXPECT_EQ(destination[bytes], 0xEE);
        InkContext zero = DepthContextFor(*c, 0, table.depth);
        r.setup(&zero);
        std::memcpy(destination, &c->d, bytes);
        r.fill(&zero, destination, 1);
        EXPECT_EQ(ReadRaw(destination, bytes), c->fillZero);
      }
    }
  }
}

// A compressed copy of a plain surface, as an image surface holds it.
struct Packed {
  explicit Packed(TestSurface& plain) : d(plain.d) {
    std::uint8_t header[12];
    const std::uint32_t total =
        plain->routines->compressedSize(header, plain->pixels, d.width, d.height, d.rowStep, d.transparentValue);
    form.assign(total + 16, 0);
    std::memcpy(form.data(), header, sizeof header);
    plain->routines->compress(form.data(), plain->pixels, d.width, d.height, d.rowStep, d.transparentValue);
    d.allocation = d.pixels = form.data();
    d.pitch = d.rowStep = 0;
    d.routines = CompressedRoutineRowOf(d.formatIndex);
  }
  std::vector<std::uint8_t> form;
  SurfaceDescriptor d;
};

// The set is chosen by the destination's MMX bit, the 15- or 16-bit arrays
// by the source's depth.
TEST(InkDepths, TablesThroughTheBlits) {
  for (const DepthTable& table : kTables) {
    for (const bool mmx : {false, true}) {
      for (const InkCase* c = table.begin; c != table.end; ++c) {
        SCOPED_TRACE(::testing::Message() << "depth " << table.depth << " code " << c->code << " D " << std::hex
                                          << c->d << " mmx " << mmx);
        const auto surface = [&](std::int32_t w, bool surfaceMmx) {
          auto s = std::make_unique<TestSurface>(table.depth, w, 1, testing::SurfaceOptions{.mmx = surfaceMmx});
          (*s)->palette = Palette8().get();
          return s;
        };
        auto source = surface(7, !mmx);
        (*source)->transparentValue = c->t;
        (*source)->transparentColor = TransparentColorOf(table.depth, c->t);
        for (std::int32_t x = 0; x < 7; ++x) source->SetRaw(x, 0, x % 2 == 0 ? c->s : c->t);
        auto d4 = surface(7, mmx);
        d4->FillRaw(c->d);
        (*source)->routines->blitTransparentInk(d4->get(), 0, 0, source->get(), 0, 0, 7, 1, c->code, c->parameter);
        for (std::int32_t x = 0; x < 7; ++x) EXPECT_EQ(d4->Raw(x, 0), x % 2 == 0 ? c->pixel : c->d) << x;
        auto d6 = surface(1, mmx);
        d6->SetRaw(0, 0, c->d);
        (*source)->routines->blitOpaqueInk(d6->get(), 0, 0, source->get(), 0, 0, 1, 1, c->code, c->parameter);
        EXPECT_EQ(d6->Raw(0, 0), c->row);
        // The skip run of a compressed source goes through the fill routine.
        for (const std::uint32_t t : {c->t, 0u}) {
          auto plain = surface(2, false);
          (*plain)->transparentValue = t;
          (*plain)->transparentColor = TransparentColorOf(table.depth, t);
          plain->SetRaw(0, 0, t);
          plain->SetRaw(1, 0, c->s == t ? c->s + 1 : c->s);
          Packed packed(*plain);
          auto df = surface(1, mmx);
          df->SetRaw(0, 0, c->d);
          packed.d.routines->blitOpaqueInk(df->get(), 0, 0, &packed.d, 0, 0, 1, 1, c->code, c->parameter);
          EXPECT_EQ(df->Raw(0, 0), t == 0 ? c->fillZero : c->fill) << "T " << t;
        }
      }
    }
  }
}

// Code 12 reads the entry after entry 11 of each array, which is entry 0 of
// the array stored after it. In the 15/16-bit block the arrays alternate
// between the layouts, so the 15-bit routines of code 12 sit in the 16-bit
// arrays and the 16-bit fill of code 12 is the 97th pointer.
TEST(InkDepths, SetLayoutsAndTheCode12Entries) {
  for (const std::int32_t format : {kFormat8, kFormat24}) {
    const InkRoutineSet* plain = InkRoutineSetOf(format, false);
    const InkRoutineSet* mmx = InkRoutineSetOf(format, true);
    EXPECT_EQ(mmx, plain + 1);
    EXPECT_EQ(plain->entries[12].setup, plain->Setup(12));
    EXPECT_EQ(plain->entries[24].pixel, plain->Pixel(12));
    EXPECT_EQ(plain->entries[36].row, plain->Row(12));
    EXPECT_EQ(plain->entries[48].fill, plain->Fill(12));
    for (std::int32_t code = 1; code <= 12; ++code) {
      if (code == 7) continue;
      EXPECT_EQ(plain->Pixel(code) == mmx->Pixel(code), code != 1) << format << " code " << code;
      EXPECT_EQ(plain->Row(code) == mmx->Row(code), code != 1) << format << " code " << code;
    }
    EXPECT_EQ(plain->entries[19].pixel, nullptr);  // code 7
  }
  EXPECT_EQ(InkRoutineSetOf(kFormat15, false), nullptr);

  const InkRoutineArrays<2>* plain = InkRoutineSet1516Of(false);
  const InkRoutineArrays<2>* mmx = InkRoutineSet1516Of(true);
  EXPECT_EQ(mmx, plain + 1);
  EXPECT_EQ(sizeof *plain, 97 * sizeof(void*));
  EXPECT_EQ(plain->entries[12].setup, plain->Setup(12, 0));
  EXPECT_EQ(plain->entries[24].setup, plain->Setup(12, 1));
  EXPECT_EQ(plain->entries[36].pixel, plain->Pixel(12, 0));
  EXPECT_EQ(plain->entries[48].pixel, plain->Pixel(12, 1));
  EXPECT_EQ(plain->entries[60].row, plain->Row(12, 0));
  EXPECT_EQ(plain->entries[72].row, plain->Row(12, 1));
  EXPECT_EQ(plain->entries[84].fill, plain->Fill(12, 0));
  EXPECT_EQ(plain->entries[96].fill, plain->Fill(12, 1));
  EXPECT_NE(plain->Setup(12, 0), plain->Setup(12, 1));  // each packs the colour by its layout
  for (std::int32_t code = 1; code <= 12; ++code) {
    if (code == 7) {
      for (std::int32_t layout = 0; layout < 2; ++layout) EXPECT_EQ(plain->Pixel(code, layout), nullptr);
      continue;
    }
    // One routine for both layouts where the work does not depend on the layout.
    const bool logical = code == 2 || code == 3 || code == 4 || code == 5 || code == 8;
    EXPECT_EQ(plain->Pixel(code, 0) == plain->Pixel(code, 1), logical) << code;
    EXPECT_EQ(plain->Setup(code, 0) == plain->Setup(code, 1), code != 12) << code;
    for (std::int32_t layout = 0; layout < 2; ++layout) {
      EXPECT_EQ(plain->Pixel(code, layout) == mmx->Pixel(code, layout), code != 1) << code;
      EXPECT_EQ(plain->Row(code, layout) == mmx->Row(code, layout), code != 1) << code;
      EXPECT_EQ(plain->Fill(code, layout) == mmx->Fill(code, layout), code != 1) << code;
    }
  }
}

// For every coefficient from 0 to 128 the MMX blend gives the plain blend's
// pixels, in the transparent and opaque blits and in the fill of a
// compressed source's skip runs.
TEST(InkDepths, MmxBlendEqualsThePlainBlendForEveryCoefficient) {
  for (const std::int32_t depth : {8, 15, 16, 24}) {
    const std::uint32_t mask = depth == 8 ? 0xFF : depth == 24 ? 0xFFFFFF : 0xFFFF;
    std::vector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < 24; ++i) values.push_back((i * 0x9E3779B9u) & mask);
    values.push_back(0);
    values.push_back(mask);
    const auto n = static_cast<std::int32_t>(values.size());
    TestSurface source(depth, n, 1);
    source->palette = Palette8().get();
    source->transparentValue = values[3];
    source->transparentColor = TransparentColorOf(depth, values[3]);
    for (std::int32_t x = 0; x < n; ++x) source.SetRaw(x, 0, values[x]);
    Packed packed(source);
    for (std::uint32_t k = 0; k <= 128; ++k) {
      std::vector<std::uint32_t> results[2];
      for (const bool mmx : {false, true}) {
        for (std::int32_t op = 0; op < 3; ++op) {
          TestSurface destination(depth, n, 1, {.mmx = mmx});
          destination->palette = Palette8().get();
          for (std::int32_t x = 0; x < n; ++x) destination.SetRaw(x, 0, values[(x * 7 + 5) % n]);
          if (op == 0) source->routines->blitTransparentInk(destination.get(), 0, 0, source.get(), 0, 0, n, 1, 1, k);
          if (op == 1) source->routines->blitOpaqueInk(destination.get(), 0, 0, source.get(), 0, 0, n, 1, 1, k);
          if (op == 2) packed.d.routines->blitOpaqueInk(destination.get(), 0, 0, &packed.d, 0, 0, n, 1, 1, k);
          const std::vector<std::uint32_t> pixels = destination.Pixels();
          results[mmx].insert(results[mmx].end(), pixels.begin(), pixels.end());
        }
      }
      ASSERT_EQ(results[1], results[0]) << "depth " << depth << " k " << k;
    }
  }
  // k = 64 of a 5-5-5 red field 31 over 0 gives 15 (248 x 64 / 128 = 124).
  for (const bool mmx : {false, true}) {
    TestSurface source(15, 1, 1), destination(15, 1, 1, {.mmx = mmx});
    source.SetRaw(0, 0, 0x7C00);
    destination.SetRaw(0, 0, 0);
    source->routines->blitOpaqueInk(destination.get(), 0, 0, source.get(), 0, 0, 1, 1, 1, 64);
    EXPECT_EQ(destination.Raw(0, 0), 15u << 10) << mmx;
  }
}

// The packed-word formula, s + (((d - s) x k) >> 7) with a flooring shift,
// is the plain (s x (128 - k) + d x k) >> 7 for every pair of channel values
// and every k from 0 to 128.
TEST(InkDepths, PackedWordBlendFormulaIsThePlainOneUpTo128) {
  for (std::uint32_t k = 0; k <= 128; ++k)
    for (std::uint32_t s = 0; s < 256; ++s)
      for (std::uint32_t d = 0; d < 256; ++d) ASSERT_EQ(MmxBlendChannel(s, d, k), (s * (128 - k) + d * k) >> 7);
}

// Whole rows (the vector loops of the 15- and 16-bit blend, in every
// variant) give, pixel by pixel, the word routine's result, for every k, on
// both sets; a run of transparent words covers whole vectors.
TEST(InkDepths, SixteenBitBlendRowsFollowTheWordRoutineInEveryVariant) {
  std::mt19937 random(23);
  for (const VectorLevel level : test::SupportedVectorLevels()) {
    const test::VectorLevelScope scope(level);
    for (const std::int32_t depth : {15, 16}) {
      const std::int32_t n = 53;
      TestSurface source(depth, n, 1);
      source->transparentValue = 0x1234;
      for (std::int32_t x = 0; x < n; ++x) {
        const bool hole = x % 5 == 2 || (x >= 16 && x < 32);
        source.SetRaw(x, 0, hole ? 0x1234 : random() & 0xFFFF);
      }
      std::vector<std::uint32_t> before(n);
      for (std::uint32_t& v : before) v = random() & 0xFFFF;
      for (const bool mmx : {false, true}) {
        for (std::uint32_t k = 0; k <= 255; k += k < 130 ? 1 : 25) {
          InkContext context{};
          context.parameter = k;
          const InkCodeRoutines r = InkRoutinesFor(FormatIndexOfDepth(depth), mmx, 1, depth);
          r.setup(&context);
          for (const bool transparent : {false, true}) {
            TestSurface destination(depth, n, 1, {.mmx = mmx});
            for (std::int32_t x = 0; x < n; ++x) destination.SetRaw(x, 0, before[x]);
            const PixelRoutineRow& row = *source->routines;
            (transparent ? row.blitTransparentInk : row.blitOpaqueInk)(destination.get(), 0, 0, source.get(), 0, 0, n,
                                                                        1, 1, k);
            for (std::int32_t x = 0; x < n; ++x) {
              const std::uint32_t s = source.Raw(x, 0);
              const std::uint32_t expected = transparent && s == 0x1234 ? before[x] : r.pixel(&context, s, before[x]);
              ASSERT_EQ(destination.Raw(x, 0), expected) << test::VectorLevelName(level) << " " << depth << " mmx "
                                                         << mmx << " k " << k << " transparent " << transparent
                                                         << " x " << x;
            }
          }
        }
      }
    }
  }
}

// Through an alpha plane the ink's result is mixed with the destination by
// the alpha; alpha 0 leaves the destination even where S is not T.
TEST(InkDepths, AlphaPlaneMixesTheInkResult) {
  struct Case {
    std::int32_t depth;
    std::uint32_t s, d;
    std::uint32_t half;  // (S OR D) at alpha 128 over D
  };
  const Case cases[] = {
      {15, 0x7C00, 0x001F, 0x3C1F},  // red 248 at half over 0 is 124: field 15
      {16, 0xF800, 0x001F, 0x781F},
      {24, 0xF00F00, 0x0000F0, 0x7807F0},
  };
  for (const Case& c : cases) {
    TestSurface source(c.depth, 3, 1, {.alphaPlane = true});
    TestSurface destination(c.depth, 3, 1);
    source->transparentValue = c.s;  // not consulted through the alpha plane
    source.FillRaw(c.s);
    source.Alpha(0, 0) = 255;
    source.Alpha(1, 0) = 0;
    source.Alpha(2, 0) = 128;
    destination.FillRaw(c.d);
    source->routines->blitTransparentInk(destination.get(), 0, 0, source.get(), 0, 0, 3, 1, 5, 0);
    EXPECT_EQ(destination.Raw(0, 0), c.s | c.d) << c.depth;
    EXPECT_EQ(destination.Raw(1, 0), c.d) << c.depth;
    EXPECT_EQ(destination.Raw(2, 0), c.half) << c.depth;
  }
}

// Codes without routines draw nothing in any depth.
TEST(InkDepths, CodesWithoutRoutinesDrawNothing) {
  for (const std::int32_t depth : {8, 15, 16, 24}) {
    for (const std::int32_t code : {0, 7, 13, -1}) {
      TestSurface source(depth, 2, 1), destination(depth, 2, 1);
      source.FillRaw(0x123456);
      destination.FillRaw(0xABCDEF);
      const std::vector<std::uint32_t> before = destination.Pixels();
      source->routines->blitTransparentInk(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, code, 0);
      source->routines->blitOpaqueInk(destination.get(), 0, 0, source.get(), 0, 0, 2, 1, code, 0);
      EXPECT_EQ(destination.Pixels(), before) << depth << " code " << code;
    }
  }
}

}  // namespace
}  // namespace qvx::pixel
