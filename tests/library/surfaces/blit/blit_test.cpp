// Blit and its family: the ink decode, refusals, clipping, the hand-off to
// a destination that draws for itself, the alpha plane, smoothing, depth
// conversion, compressed sources, and the callback and filter blits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "library/palettes/palette_test_support.h"
#include "pixel/formats.h"
#include "pixel/routine_table.h"
#include "qvx/effect.h"
#include "support/memory_surface.h"
#include "surfaces/blit/edge_filters.h"
#include "surfaces/blit/ink_decode.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

using qvx::lib::DecodedInk;
using qvx::lib::DecodeInk;

TEST(InkDecode, TurnsInkWordAndParameterIntoCodeAndCoefficient) {
  CEffectEx opaque, half, invisible;
  half.SetRGBACoefficient(0x80FFFFFF);
  invisible.SetRGBACoefficient(0x00FFFFFF);
  const auto effect = [](CEffectEx& e) { return reinterpret_cast<qvx::Word>(&e); };
  const struct {
    std::int32_t ink;
    qvx::Word parameter;
    bool visible;
    std::int32_t code, coefficient;
  } cases[] = {
      {0, 0x12345678, true, 0, 0},
      {0x1000, 0x00FFFFFF, false, 0, 0},                           // opacity 0
      {0x1000, static_cast<qvx::Word>(0x80FFFFFFu), true, 1, 63},  // (255 - 128) >> 1
      {0x1000, static_cast<qvx::Word>(0xFF000000u), true, 1, 0},
      {0x1001, 40, true, 1, 40},  // bit 12 means nothing beside code 1
      {1, 0, true, 0, 0},         // blend by 0 is a copy
      {1, 128, false, 1, 128},    // blend by 128 leaves the destination
      {1, 40, true, 1, 40},
      {13, 0, true, 0, 0},               // no effect object: a copy
      {13, effect(opaque), true, 0, 0},  // new effects are opaque white
      {13, effect(half), true, 1, 63},
      {13, effect(invisible), false, 0, 0},
      {3, 77, true, 3, 77},
      {6, static_cast<qvx::Word>(0x80FF0000u), true, 6, static_cast<std::int32_t>(0x80FF0000u)},
      {0x7FFF000C, 5, true, 12, 5},  // only bits 0-12 are read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ink);
    const DecodedInk decoded = DecodeInk(c.ink, c.parameter);
    EXPECT_EQ(decoded.visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(decoded.code, c.code);
      if (c.code != 0) {
        EXPECT_EQ(decoded.coefficient, c.coefficient);
      }
    }
  }
}

// A source of distinct non-zero pixels and a destination of the same depth
// with a clip rectangle.
struct BlitPair {
  explicit BlitPair(std::int32_t depth = 32)
      : source(NewMemorySurface(depth, 5, 4)), dest(NewMemorySurface(depth, 8, 6)) {
    FillWithPattern(*source);
    dest->SetClipRect(1, 1, 6, 4);  // x 1..6, y 1..4
  }
  SurfacePtr source;
  SurfacePtr dest;
};

TEST(Blit, RefusesWhatItCannotDrawAndLeavesTheDestination) {
  BlitPair p;
  const std::vector<std::uint32_t> before = AllRawPixels(*p.dest);
  const struct { std::int32_t mode, ink; } refused[] = {{2, 0}, {-1, 0}, {0, 7}, {1, 7}, {0, 14}, {0, 0xFFF}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.mode * 100 + r.ink);
    EXPECT_EQ(p.source->Blit(p.dest.get(), 1, 1, 0, 0, 3, 3, r.mode, r.ink, 0, 0), 0);
  }
  EXPECT_EQ(p.source->Blit(nullptr, 1, 1, 0, 0, 3, 3, 0, 0, 0, 0), 0);
  EXPECT_EQ(p.source->BlitConvert(p.dest.get(), 1, 1, 0, 0, 3, 3, 0, 7, 0, 0), 0);
  EXPECT_EQ(p.source->BlitConvert(p.dest.get(), 1, 1, 0, 0, 3, 3, 0, 13, 0, 0), 0);
  // Full transparency is a success that draws nothing.
  EXPECT_EQ(p.source->Blit(p.dest.get(), 1, 1, 0, 0, 3, 3, 0, 1, 128, 0), 1);
  EXPECT_EQ(p.source->Blit(p.dest.get(), 1, 1, 0, 0, 3, 3, 0, 0x1000, 0x00FFFFFF, 0), 1);
  EXPECT_EQ(AllRawPixels(*p.dest), before);
}

TEST(Blit, ClipsAtEveryEdgeAndMovesForNegativeSourcePositions) {
  const struct {
    std::int32_t dx, dy, sx, sy, w, h;
  } cases[] = {
      {2, 2, 0, 0, 3, 2}, {-1, 2, 0, 0, 4, 2},  {5, 2, 0, 0, 4, 2},  {2, -2, 0, 0, 3, 4},
      {2, 4, 0, 0, 3, 3}, {2, 2, -3, 0, 5, 2},  {2, 2, 0, -1, 3, 3}, {1, 1, 3, 0, 5, 2},
      {1, 1, 0, 2, 3, 5}, {0, 0, -1, -1, 9, 9}, {7, 1, 0, 0, 2, 2},  {-10, 1, 0, 0, 5, 2},
      {1, 5, 0, 0, 2, 2}, {1, 1, 5, 0, 2, 2},   {1, 1, 0, 0, 0, 2},  {1, 1, -5, 0, 5, 2},
  };
  for (std::int32_t depth : {8, 15, 16, 24, 32}) {
    for (std::int32_t mode : {0, 1}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << depth << " bits, mode " << mode << " at " << c.dx << "," << c.dy
                                          << " from " << c.sx << "," << c.sy << " size " << c.w << "x" << c.h);
        BlitPair p(depth);
        bool drawn = false;
        std::vector<std::uint32_t> expected;
        for (std::int32_t y = 0; y < 6; ++y) {
          for (std::int32_t x = 0; x < 8; ++x) {
            const std::int32_t i = x - c.dx, j = y - c.dy, sx = c.sx + i, sy = c.sy + j;
            const bool lands = i >= 0 && i < c.w && j >= 0 && j < c.h && sx >= 0 && sx < 5 && sy >= 0 && sy < 4 &&
                               x >= 1 && x < 7 && y >= 1 && y < 5;
            drawn = drawn || lands;
            expected.push_back(lands ? RawPixel(*p.source, sx, sy) : 0);
          }
        }
        EXPECT_EQ(p.source->Blit(p.dest.get(), c.dx, c.dy, c.sx, c.sy, c.w, c.h, mode, 0, 0, 0), drawn ? 1 : 0);
        EXPECT_EQ(AllRawPixels(*p.dest), expected);
      }
    }
  }
}

TEST(Blit, EquivalentInksDrawTheSame) {
  // Opacity 0x80 from an RGBA parameter or an effect object is a blend by
  // 63; opacity 255 of an effect object is a plain copy.
  CEffectEx half, opaque;
  half.SetRGBACoefficient(0x80000000);
  const struct {
    std::int32_t ink;
    qvx::Word parameter;
  } same[][2] = {
      {{0x1000, static_cast<qvx::Word>(0x80FFFFFFu)}, {1, 63}},
      {{13, reinterpret_cast<qvx::Word>(&half)}, {1, 63}},
      {{13, reinterpret_cast<qvx::Word>(&opaque)}, {0, 0}},
      {{1, 0}, {0, 0}},
  };
  for (const auto& pair : same) {
    SCOPED_TRACE(pair[0].ink);
    std::vector<std::uint32_t> results[2];
    for (int k = 0; k < 2; ++k) {
      SurfacePtr source = NewMemorySurface(32, 3, 3);
      SurfacePtr dest = NewMemorySurface(32, 3, 3);
      FillWithPattern(*source);
      dest->FillRect(0, 0, 3, 3, RGB(200, 10, 60));
      EXPECT_EQ(source->Blit(dest.get(), 0, 0, 0, 0, 3, 3, 0, pair[k].ink, pair[k].parameter, 0), 1);
      results[k] = AllRawPixels(*dest);
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

// A destination that draws blits itself, as a display driver's surface.
class DrawingDestination final : public cSurfaceImplementation {
 public:
  DrawingDestination() {
    SetDepth(16);
    width = clipRight = 10;
    height = clipBottom = 10;
    clipLeft = clipTop = 2;
  }
  cSurfaceImplementation* CreateSimilar(std::int32_t, std::int32_t) override { return nullptr; }
  qvx::Bool32 IsScreenDC() override { return screen; }
  qvx::Bool32 AcceptsBlitFrom() override { return 1; }
  qvx::Bool32 BlitFrom(cSurfaceImplementation* source, std::int32_t dx, std::int32_t dy, std::int32_t sx,
                       std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t mode, std::int32_t ink,
                       qvx::Word parameter, std::uint32_t flags) override {
    received = {reinterpret_cast<qvx::Word>(source), dx, dy, sx, sy, w, h, mode, ink, parameter,
                static_cast<qvx::Word>(flags)};
    return 5;
  }
  std::vector<qvx::Word> received;
  qvx::Bool32 screen = 0;
};

TEST(Blit, HandsTheClippedBlitUnchangedToADestinationThatDrawsItself) {
  SurfacePtr source = NewMemorySurface(32, 5, 5);
  DrawingDestination dest;
  EXPECT_EQ(source->Blit(&dest, 0, 1, 1, 0, 4, 4, 1, 0x1003, 0x99, 3), 5);
  const std::vector<qvx::Word> expected = {
      reinterpret_cast<qvx::Word>(source.get()), 2, 2, 3, 1, 2, 3, 1, 0x1003, 0x99, 3};
  EXPECT_EQ(dest.received, expected);
  dest.received.clear();
  dest.screen = 1;
  EXPECT_EQ(source->Blit(&dest, 0, 1, 1, 0, 4, 4, 1, 0, 0, 0), 0) << "screen device contexts draw themselves";
  EXPECT_TRUE(dest.received.empty());
}

TEST(Blit, CopiesTheAlphaPlaneOnlyWhenOpaqueAndAsked) {
  const struct {
    std::int32_t mode;
    std::uint32_t flags;
    bool copied;
  } cases[] = {{0, kBlitCopyAlpha, true}, {1, kBlitCopyAlpha, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.flags);
    SurfacePtr source = NewMemorySurface(32, 3, 2);
    SurfacePtr dest = NewMemorySurface(32, 5, 4);
    std::uint8_t* plane = source->CreateAlphaChannel();
    for (int i = 0; i < 8; ++i) plane[i] = static_cast<std::uint8_t>(0xF0 + i);
    EXPECT_EQ(source->Blit(dest.get(), 1, 2, 0, 0, 3, 2, c.mode, 0, 0, c.flags), 1);
    ASSERT_EQ(dest->alpha != nullptr, c.copied);
    if (!c.copied) continue;
    for (std::int32_t y = 0; y < 4; ++y) {
      for (std::int32_t x = 0; x < 5; ++x) {
        const bool inside = x >= 1 && x < 4 && y >= 2;
        EXPECT_EQ(*dest->AlphaAddress(x, y), inside ? 0xF0 + (y - 2) * 4 + (x - 1) : 0) << x << "," << y;
      }
    }
  }
}

TEST(EdgeFilter, SmoothsATransparentPixelBetweenOpaqueNeighbours) {
  const COLORREF32 grey = RGB(100, 100, 100), white = RGB(255, 255, 255);
  const COLORREF32 t = RGB(1, 2, 3);
  // Destination: centre grey, left and below white. Source: transparent
  // centre with opaque left, below and lower left.
  const COLORREF32 destination[9] = {grey, grey, grey, white, grey, grey, white, white, grey};
  const COLORREF32 source[9] = {t, t, t, 7, t, t, 7, 7, t};
  // 12 x 100 + corners (100 + 100 + 255 + 100) + 2 x (100 + 255 + 100 + 255) = 3175; / 24 = 132
  EXPECT_EQ(qvx::lib::EdgeFilter(destination, source, t), RGB(132, 132, 132));
  const COLORREF32 opaqueCentre[9] = {t, t, t, 7, 7, t, 7, 7, t};
  EXPECT_EQ(qvx::lib::EdgeFilter(destination, opaqueCentre, t), grey);
  const COLORREF32 between[9] = {t, t, t, t, t, t, 7, 7, t};  // left and right both transparent
  EXPECT_EQ(qvx::lib::EdgeFilter(destination, between, t), grey);
  // The coloured variant: source 0 is transparent, destination 0 is the colour.
  const COLORREF32 zeros[9] = {0, 0, 0, 7, 0, 0, 7, 7, 0};
  const COLORREF32 blackDest[9] = {0, 0, 0, white, 0, 0, white, white, 0};
  EXPECT_EQ(qvx::lib::ColouredEdgeFilter(blackDest, zeros, grey), RGB(132, 132, 132));
}

// The image O t t / O O t (t black, the transparent colour) at (ox, oy) of
// a source whose other pixels are opaque white.
SurfacePtr SmoothingSource(std::int32_t ox, std::int32_t oy) {
  SurfacePtr source = NewMemorySurface(32, ox + 4, oy + 3);
  source->FillRect(0, 0, source->width, source->height, RGB(255, 255, 255));
  for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {2, 1}}) source->SetPixel(ox + x, oy + y, RGB(0, 0, 0));
  return source;
}

TEST(Blit, SmoothingFiltersTheWholeImageAndWritesInsideTheClip) {
  const COLORREF32 grey = RGB(100, 100, 100), red = RGB(250, 0, 0), white = RGB(255, 255, 255);
  const struct {
    const char* what;
    std::int32_t depth;   // of the destination; 24 blits across depths
    std::int32_t ox, oy;  // where the image sits in its source
    bool clipped;         // the destination's clip rectangle starts at x = 1
  } cases[] = {
      {"whole source", 32, 0, 0, false},   {"sub-rectangle", 32, 2, 1, false}, {"across depths", 24, 0, 0, false},
      {"clipped", 32, 0, 0, true},         {"clipped sub-rectangle", 32, 2, 1, true},
      {"clipped across depths", 24, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SurfacePtr source = SmoothingSource(c.ox, c.oy);
    SurfacePtr dest = NewMemorySurface(c.depth, 6, 4);
    dest->FillRect(0, 0, 6, 4, grey);
    dest->SetPixel(0, 1, red);
    if (c.clipped) dest->SetClipRect(1, 0, 5, 4);
    // The image lands at (0, 1): its opaque pixels at (0, 1), (0, 2) and
    // (1, 2), its transparent corner at (1, 1).
    EXPECT_EQ(source->Blit(dest.get(), 0, 1, c.ox, c.oy, 3, 2, 1, 0, 0, kBlitSmooth), 1);
    dest->ClearClipRect();
    std::vector<COLORREF32> expected(24, grey);
    expected[2 * 6 + 1] = white;
    if (!c.clipped) {
      expected[1 * 6 + 0] = white;
      expected[2 * 6 + 0] = white;
      // The corner: (12 x grey + corners grey, grey, grey, white + edges
      // 2 x (grey, grey, white, white)) / 24.
      expected[1 * 6 + 1] = RGB(132, 132, 132);
    } else {
      // Column 0 is not drawn, yet the image's opaque pixels there still
      // shape the outline, and the destination pixels there are read as
      // they are: red in place of white at the left edge, grey below it.
      expected[1 * 6 + 0] = red;
      expected[1 * 6 + 1] = RGB(125, 104, 104);
    }
    for (std::int32_t y = 0; y < 4; ++y) {
      for (std::int32_t x = 0; x < 6; ++x) {
        COLORREF32 got = 0;
        dest->GetPixel(x, y, &got);
        EXPECT_EQ(got, expected[y * 6 + x]) << x << "," << y;
      }
    }
  }
}

// Colours written into a 32-bit surface, their raw values once converted to
// each depth, and what each depth gives back converted to 32 bits. The
// 8-bit destination's palette holds each colour at the index of its row.
struct ConversionRow {
  COLORREF32 colour;
  std::uint32_t raw8, raw15, raw16, raw24;
  std::uint32_t back8, back15, back16, back24;
};
constexpr ConversionRow kConversions[] = {
    {RGB(0, 0, 0), 0, 0, 0, 0, 0, 0, 0, 0},
    {RGB(255, 255, 255), 1, 0x7FFF, 0xFFFF, 0xFFFFFF, 0xFFFFFF, 0xF8F8F8, 0xF8FCF8, 0xFFFFFF},
    {RGB(8, 0, 0), 2, 0x0400, 0x0800, 0x080000, 0x080000, 0x080000, 0x080000, 0x080000},
    // Near black packs to 0 at 15 and 16 bits and is stored as 1 instead.
    {RGB(4, 3, 4), 3, 1, 1, 0x040304, 0x040304, 0x000008, 0x000008, 0x040304},
    {RGB(0x12, 0x34, 0x56), 4, 0x08CA, 0x11AA, 0x123456, 0x123456, 0x103050, 0x103450, 0x123456},
    {RGB(0xFF, 0x80, 0x40), 5, 0x7E08, 0xFC08, 0xFF8040, 0xFF8040, 0xF88040, 0xF88040, 0xFF8040},
};
constexpr int kConversionCount = sizeof kConversions / sizeof kConversions[0];

TEST(BlitConvert, ThirtyTwoBitsToEveryDepthAndBack) {
  palette_test::Palette256 colours = palette_test::FilledPalette(palette_test::Entry(200, 0, 200));
  for (int i = 0; i < kConversionCount; ++i) {
    const COLORREF32 c = kConversions[i].colour;
    colours.entries[i] = palette_test::Entry(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  for (std::int32_t depth : {8, 15, 16, 24}) {
    SurfacePtr source = NewMemorySurface(32, kConversionCount, 1);
    SurfacePtr middle = NewMemorySurface(depth, kConversionCount + 2, 1);
    SurfacePtr back = NewMemorySurface(32, kConversionCount, 1);
    if (depth == 8) {
      ASSERT_EQ(middle->SetPaletteFromLogPalette(colours.AsLogPalette(), 0), 1);
    }
    for (int i = 0; i < kConversionCount; ++i) source->SetPixel(i, 0, kConversions[i].colour);
    EXPECT_EQ(source->Blit(middle.get(), 1, 0, 0, 0, kConversionCount, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(middle->Blit(back.get(), 0, 0, 1, 0, kConversionCount, 1, 0, 0, 0, 0), 1);
    for (int i = 0; i < kConversionCount; ++i) {
      SCOPED_TRACE(::testing::Message() << depth << " bits, row " << i);
      const ConversionRow& r = kConversions[i];
      const std::uint32_t raw = depth == 8 ? r.raw8 : depth == 15 ? r.raw15 : depth == 16 ? r.raw16 : r.raw24;
      const std::uint32_t returned = depth == 8 ? r.back8 : depth == 15 ? r.back15 : depth == 16 ? r.back16 : r.back24;
      EXPECT_EQ(RawPixel(*middle, i + 1, 0), raw);
      EXPECT_EQ(RawPixel(*back, i, 0), returned);
    }
    EXPECT_EQ(RawPixel(*middle, 0, 0), 0u) << "nothing outside the rectangle";
    EXPECT_EQ(RawPixel(*middle, kConversionCount + 1, 0), 0u);
  }
}

TEST(BlitConvert, AnInkBetweenDepthsConvertsFirstAndThenCombines) {
  // 16 to 32 bits with XOR: the source converted to 32 bits, XORed onto
  // the destination.
  SurfacePtr source = NewMemorySurface(16, 2, 1);
  SetRawPixel(*source, 0, 0, 0xF800);  // red 31: 248 at 32 bits
  SetRawPixel(*source, 1, 0, 0x001F);  // blue 31
  SurfacePtr dest = NewMemorySurface(32, 2, 1);
  SetRawPixel(*dest, 0, 0, 0x0F0F0F);
  SetRawPixel(*dest, 1, 0, 0x0000FF);
  EXPECT_EQ(source->Blit(dest.get(), 0, 0, 0, 0, 2, 1, 0, 3, 0, 0), 1);
  EXPECT_EQ(RawPixel(*dest, 0, 0), 0x0F0F0Fu ^ 0xF80000u);
  EXPECT_EQ(RawPixel(*dest, 1, 0), 0x0000FFu ^ 0x0000F8u);

  // Transparent across depths: the source's transparent colour, snapped to
  // the destination's depth, still leaves the destination.
  SurfacePtr sprite = NewMemorySurface(32, 2, 1);
  sprite->SetTransparentColor(RGB(255, 0, 255));
  sprite->SetPixel(0, 0, RGB(255, 0, 255));
  sprite->SetPixel(1, 0, RGB(0, 255, 0));
  SurfacePtr screen = NewMemorySurface(16, 2, 1);
  SetRawPixel(*screen, 0, 0, 0x1234);
  EXPECT_EQ(sprite->Blit(screen.get(), 0, 0, 0, 0, 2, 1, 1, 0, 0, 0), 1);
  EXPECT_EQ(RawPixel(*screen, 0, 0), 0x1234u);
  EXPECT_EQ(RawPixel(*screen, 1, 0), 0x07E0u);
}

// An image held in the transparent-run form, as image surfaces hold their
// compressed images; what it cannot do itself it does on plain copies.
class CompressedSurface final : public cSurfaceImplementation {
 public:
  explicit CompressedSurface(const cSurfaceImplementation& plain) {
    SetDepth(plain.depth);
    palette = plain.palette ? AddSharedPaletteReference(plain.palette) : nullptr;
    width = clipRight = plain.width;
    height = clipBottom = plain.height;
    transparentColor = plain.transparentColor;
    transparentValue = plain.transparentValue;
    const PixelRoutineRow* row = pixel::RoutineRowOf(formatIndex);
    std::uint8_t header[12];
    const std::uint32_t size =
        row->compressedSize(header, plain.pixels, width, height, plain.rowStep, transparentValue);
    form.assign(size, 0);
    std::memcpy(form.data(), header, sizeof header);  // the writer starts from the measured offsets
    row->compress(form.data(), plain.pixels, width, height, plain.rowStep, transparentValue);
    allocation = pixels = form.data();
    routines = pixel::CompressedRoutineRowOf(formatIndex);
  }
  cSurfaceImplementation* CreateSimilar(std::int32_t w, std::int32_t h) override {
    cSurfaceImplementation* made = NewMemorySurface(depth, w, h).release();
    if (made) made->SetPalette(palette, 0);
    return made;
  }
  qvx::Bool32 IsCompressed() override { return 1; }
  std::vector<std::uint8_t> form;
};

TEST(Blit, ACompressedSourceLandsWhereThePlainOneDoes) {
  for (std::int32_t sourceDepth : {8, 16, 24, 32}) {
    SurfacePtr plain = NewMemorySurface(sourceDepth, 4, 3);
    FillWithPattern(*plain);
    SetRawPixel(*plain, 1, 1, 0);  // transparent
    CompressedSurface compressed(*plain);
    for (std::int32_t depth : {32, 16, sourceDepth}) {
      for (std::int32_t mode : {0, 1}) {
        for (std::uint32_t flags : {0u, kBlitSmooth}) {
          SCOPED_TRACE(::testing::Message()
                       << sourceDepth << " to " << depth << ", mode " << mode << ", flags " << flags);
          SurfacePtr fromPlain = NewMemorySurface(depth, 19, 28);
          SurfacePtr fromCompressed = NewMemorySurface(depth, 19, 28);
          EXPECT_EQ(plain->Blit(fromPlain.get(), 10, 20, 1, 0, 3, 3, mode, 0, 0, flags), 1);
          EXPECT_EQ(compressed.Blit(fromCompressed.get(), 10, 20, 1, 0, 3, 3, mode, 0, 0, flags), 1);
          EXPECT_EQ(AllRawPixels(*fromCompressed), AllRawPixels(*fromPlain));
          EXPECT_NE(RawPixel(*fromCompressed, 10, 20), 0u);
        }
      }
    }
  }
}

TEST(CompressedSource, RefusesWritesThatWouldTreatItsFormAsRows) {
  SurfacePtr plain = NewMemorySurface(32, 4, 3);
  FillWithPattern(*plain);
  CompressedSurface compressed(*plain);
  const std::vector<std::uint8_t> form = compressed.form;
  compressed.SetPixelIndex(1, 1, 9);
  compressed.SetPixel(1, 1, 9);
  EXPECT_EQ(compressed.FillRectIndex(0, 0, 4, 3, 7), 0);
  EXPECT_EQ(compressed.FillRect(0, 0, 4, 3, 7), 0);
  EXPECT_EQ(compressed.ReverseX(0, 0, 4, 3), 0);
  EXPECT_EQ(compressed.ReverseY(0, 0, 4, 3), 0);
  EXPECT_EQ(compressed.ReplaceColor(1, 2), 0);
  EXPECT_EQ(compressed.form, form);
}

COLORREF32 WINAPI SwapRedAndBlue(COLORREF32, COLORREF32 source, qvx::Word) {
  return (source & 0xFF) << 16 | (source & 0xFF00) | (source >> 16 & 0xFF);
}

TEST(BlitWithCallback, WritesTheCallbacksColoursInsideTheClippedArea) {
  SurfacePtr source = NewMemorySurface(32, 3, 3);
  source->SetPixel(0, 0, RGB(10, 20, 30));
  source->SetPixel(1, 0, RGB(40, 50, 60));
  SurfacePtr dest = NewMemorySurface(32, 4, 4);
  dest->SetClipRect(0, 0, 2, 4);
  EXPECT_EQ(source->BlitWithCallback(dest.get(), -1, 1, 0, 0, 3, 1, 0, SwapRedAndBlue, 0), 1);
  COLORREF32 c = 0;
  dest->GetPixel(0, 1, &c);
  EXPECT_EQ(c, RGB(60, 50, 40));
  dest->ClearClipRect();
  EXPECT_EQ(RawPixel(*dest, 2, 1), 0u) << "outside the clip rectangle";
  EXPECT_EQ(source->BlitWithCallback(dest.get(), 0, 0, 0, 0, 3, 3, 0, nullptr, 0), 0);
  SurfacePtr other = NewMemorySurface(16, 4, 4);
  EXPECT_EQ(source->BlitWithCallback(other.get(), 0, 0, 0, 0, 3, 3, 0, SwapRedAndBlue, 0), 0) << "depths differ";
}

TEST(BlitWithCallback, ASurfaceThatCannotBeLockedIsAFailure) {
  // A memory surface locks when it has its pixel block.
  for (bool sourceLocks : {false, true}) {
    SCOPED_TRACE(sourceLocks ? "destination" : "source");
    SurfacePtr source = NewMemorySurface(32, 2, 2);
    SurfacePtr dest = NewMemorySurface(32, 2, 2);
    cSurfaceImplementation& unlockable = sourceLocks ? *dest : *source;
    std::uint8_t* const block = unlockable.allocation;
    unlockable.allocation = nullptr;
    ASSERT_EQ(unlockable.Lock(), 0);
    EXPECT_EQ(source->BlitWithCallback(dest.get(), 0, 0, 0, 0, 2, 2, 0, SwapRedAndBlue, 0), 0);
    unlockable.allocation = block;
  }
}

COLORREF32 WINAPI SumOfSourceBlock(const COLORREF32*, const COLORREF32* source, qvx::Word) {
  COLORREF32 sum = 0;
  for (int i = 0; i < 4; ++i) sum += source[i];
  return sum;
}

TEST(FilterBlit, ReadsSourceBlocksWithTheTransparentColourOutsideAndWritesInsideTheClip) {
  SurfacePtr source = NewMemorySurface(32, 2, 2);
  source->SetTransparentColor(RGB(0, 0, 1));
  for (int i = 0; i < 4; ++i) source->SetPixel(i % 2, i / 2, RGB(1 << i, 0, 0));
  SurfacePtr dest = NewMemorySurface(32, 4, 4);
  dest->SetClipRect(1, 1, 3, 3);
  // Kernel 2 x 2 with its hot spot at its corner and a margin of one pixel.
  EXPECT_EQ(source->FilterBlit(dest.get(), 1, 1, 0, 0, 2, 2, 2, 2, 0, 0, 1, 1, SumOfSourceBlock, 0), 1);
  const COLORREF32 t = RGB(0, 0, 1);
  COLORREF32 c = 0;
  dest->GetPixel(1, 1, &c);
  EXPECT_EQ(c, RGB(15, 0, 0));
  dest->GetPixel(2, 2, &c);
  EXPECT_EQ(c, RGB(8, 0, 0) + 3 * t);
  dest->GetPixel(3, 3, &c);
  EXPECT_EQ(c, 4 * t) << "the margin is filtered too";
  dest->ClearClipRect();
  EXPECT_EQ(RawPixel(*dest, 0, 0), 0u) << "outside the clip rectangle";
  EXPECT_EQ(source->FilterBlit(dest.get(), 1, 1, 0, 0, 2, 2, 0, 2, 0, 0, 1, 1, SumOfSourceBlock, 0), 0);
}

TEST(ReadBlock, OutsideTheClipGivesTheTransparentColourOrTheNearestEdgePixel) {
  SurfacePtr s = NewMemorySurface(32, 3, 3);
  FillWithPattern(*s);
  s->SetTransparentColor(RGB(9, 9, 9));
  s->SetClipRect(1, 1, 2, 2);
  COLORREF32 plain[4], clamped[4];
  s->ReadBlock(0, 0, 2, 2, plain);
  s->ReadBlockClamped(0, 0, 2, 2, clamped);
  COLORREF32 inner = 0;
  s->GetPixel(1, 1, &inner);
  EXPECT_EQ(plain[0], RGB(9, 9, 9));
  EXPECT_EQ(plain[3], inner);
  for (COLORREF32 c : clamped) EXPECT_EQ(c, inner) << "all four clamp to (1, 1)";
}

}  // namespace
}  // namespace qvx::test
