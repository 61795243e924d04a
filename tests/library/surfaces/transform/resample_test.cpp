// Filtered resampling: the weight table, the pixels of both passes, the
// rule for transparent holes, and sizes that leave nothing to do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/memory_surface.h"
#include "surfaces/transform/resample_table.h"

namespace qvx::test {
namespace {

constexpr std::uint32_t kUntouched = 0xEEEEEE;

struct Span {
  std::int32_t first, last;
  std::vector<std::int32_t> weights;
};

std::vector<Span> SpansOf(const lib::ResampleTable& table) {
  std::vector<Span> spans;
  for (std::int32_t j = 0; j < table.size(); ++j) {
    const lib::ResampleTable::Entry& e = table[j];
    spans.push_back({e.first, e.last, std::vector<std::int32_t>(e.weights, e.weights + (e.last - e.first + 1))});
  }
  return spans;
}

void ExpectSpans(const std::vector<Span>& actual, const std::vector<Span>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t j = 0; j < actual.size(); ++j) {
    EXPECT_EQ(actual[j].first, expected[j].first) << j;
    EXPECT_EQ(actual[j].last, expected[j].last) << j;
    EXPECT_EQ(actual[j].weights, expected[j].weights) << j;
  }
}

TEST(ResampleTable, HalvingSpreadsOverTwiceTheSupportAndDropsZeroWeightsAtTheEnds) {
  lib::ResampleTable table;
  ASSERT_TRUE(table.Build(2, 4, 0.5));
  // Position 0 (centre 0): index 2 lies at h = 1 and leaves the span.
  // Position 1 (centre 2): index 0 likewise; 1/6, 1/2, 1/6 normalised.
  ExpectSpans(SpansOf(table), {{0, 1, {49152, 16384}}, {1, 3, {13107, 39321, 13107}}});
}

TEST(ResampleTable, DoublingCentresWithoutAHalfPixelOffset) {
  lib::ResampleTable table;
  ASSERT_TRUE(table.Build(4, 2, 2.0));
  ExpectSpans(SpansOf(table), {{0, 0, {65536}}, {0, 1, {32768, 32768}}, {1, 1, {65536}}, {1, 1, {65536}}});
}

TEST(ResampleTable, RefusesEmptySizesAndScales) {
  lib::ResampleTable table;
  EXPECT_FALSE(table.Build(0, 4, 0.0));
  EXPECT_FALSE(table.Build(2, 0, 2.0));
  EXPECT_FALSE(table.Build(2, 4, 0.0));
  EXPECT_FALSE(table.Build(-1, 4, 0.5));
  EXPECT_EQ(table.size(), 0);
}

// 24-bit rows of grey levels: the pass works on 24-bit colour in place.
SurfacePtr GreyRow(const std::vector<std::uint32_t>& levels, std::int32_t depth = 24) {
  SurfacePtr s = NewMemorySurface(depth, static_cast<std::int32_t>(levels.size()), 1);
  for (std::size_t x = 0; x < levels.size(); ++x)
    SetRawPixel(*s, static_cast<std::int32_t>(x), 0, levels[x] * 0x010101u);
  return s;
}

std::vector<std::uint32_t> Row(const cSurfaceImplementation& s, std::int32_t y) {
  std::vector<std::uint32_t> row;
  for (std::int32_t x = 0; x < s.width; ++x) row.push_back(RawPixel(s, x, y));
  return row;
}

// At 32 bits the rows go through 24-bit working lines and back.
TEST(Resample, WeighsEachChannelWithRounding) {
  struct Case {
    std::vector<std::uint32_t> source, expected;
  };
  const Case cases[] = {
      {{0, 200, 100, 50}, {50, 110}},  // (32768 + 16384 x 200) >> 16 = 50
      {{10, 30}, {10, 20, 30, 30}},
      {{255, 255, 255, 255}, {255, 255}},
  };
  for (const std::int32_t depth : {24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(depth);
      SurfacePtr source = GreyRow(c.source, depth);
      const auto n = static_cast<std::int32_t>(c.expected.size());
      SurfacePtr dest = NewMemorySurface(depth, n + 2, 2);
      FillRaw(*dest, kUntouched);
      ASSERT_EQ(source->Stretch(dest.get(), 1, 1, n, 1, 0, 0, source->width, 1, 0, 0, 0, qvx::kStretchResample), 1);
      std::vector<std::uint32_t> expected{kUntouched};
      for (const std::uint32_t level : c.expected) expected.push_back(level * 0x010101u);
      expected.push_back(kUntouched);
      EXPECT_EQ(Row(*dest, 1), expected);
      EXPECT_EQ(Row(*dest, 0), std::vector<std::uint32_t>(n + 2, kUntouched));
    }
  }
}

// Every depth goes through 24-bit colour and back: a colour the depth holds
// exactly (at 8 bits a palette entry) comes out as it went in.
TEST(Resample, BothDirectionsKeepAFlatColourAtEveryDepth) {
  for (const std::int32_t depth : {8, 15, 16, 24, 32}) {
    SCOPED_TRACE(depth);
    SurfacePtr source = NewMemorySurface(depth, 5, 7);
    const COLORREF32 colour = depth == 8 ? source->GetPaletteColor(100) : RGB(248, 8, 128);
    source->FillRect(0, 0, 5, 7, colour);
    for (const auto& [w, h] : {std::pair{2, 3}, std::pair{9, 4}, std::pair{3, 11}, std::pair{5, 2}, std::pair{8, 7}}) {
      SurfacePtr dest = NewMemorySurface(depth, w, h);
      ASSERT_EQ(source->Stretch(dest.get(), 0, 0, w, h, 0, 0, 5, 7, 0, 0, 0, qvx::kStretchResample), 1);
      for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
          COLORREF32 out = 0;
          ASSERT_TRUE(dest->GetPixel(x, y, &out));
          ASSERT_EQ(out, colour) << w << "x" << h << " at " << x << "," << y;
        }
      }
    }
  }
}

// Holes are the transparent colour's pixels (or alpha 0). A position whose
// weight lies mostly on holes becomes exactly the transparent colour, so a
// transparent blit then leaves the destination there; the others take the
// opaque pixels' colour over the opaque weight.
TEST(Resample, MostlyTransparentPositionsBecomeTheTransparentColour) {
  constexpr COLORREF32 kKey = 0x00FF00FF;  // magenta
  constexpr std::uint32_t kKeyRaw = 0xFF00FF;
  struct Case {
    std::vector<std::uint32_t> source;  // grey levels; 999 is the key
    std::vector<std::uint32_t> opaque;  // mode 0 result, raw
  };
  const Case cases[] = {
      {{999, 200, 100, 50}, {kKeyRaw, 110 * 0x010101u}},        // 3/4 of position 0 on the hole
      {{100, 999, 60, 60}, {100 * 0x010101u, 60 * 0x010101u}},  // a minority of holes
      {{999, 999, 999, 999}, {kKeyRaw, kKeyRaw}},
  };
  for (const Case& c : cases) {
    SurfacePtr source = NewMemorySurface(24, 4, 1);
    source->SetTransparentColor(kKey);
    for (std::int32_t x = 0; x < 4; ++x)
      SetRawPixel(*source, x, 0, c.source[x] == 999 ? kKeyRaw : c.source[x] * 0x010101u);
    SurfacePtr dest = NewMemorySurface(24, 2, 1);
    FillRaw(*dest, kUntouched);
    ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, qvx::kStretchResampleTransparent), 1);
    EXPECT_EQ(Row(*dest, 0), c.opaque);
    FillRaw(*dest, kUntouched);
    ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 2, 1, 0, 0, 4, 1, 1, 0, 0, qvx::kStretchResampleTransparent), 1);
    for (std::int32_t x = 0; x < 2; ++x) {
      EXPECT_EQ(RawPixel(*dest, x, 0), c.opaque[x] == kKeyRaw ? kUntouched : c.opaque[x]) << x;
    }
  }
  // Without transparency awareness the key is a colour like any other.
  SurfacePtr source = NewMemorySurface(24, 4, 1);
  source->SetTransparentColor(kKey);
  FillRaw(*source, kKeyRaw);
  SetRawPixel(*source, 1, 0, 0);
  SurfacePtr dest = NewMemorySurface(24, 2, 1);
  ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, qvx::kStretchResample), 1);
  EXPECT_EQ(RawPixel(*dest, 0, 0), 0xBF00BFu);  // 3/4 of 255, rounded
}

TEST(Resample, AnAlphaPlaneMarksTheHolesEvenWithoutFlag2) {
  SurfacePtr source = GreyRow({77, 200, 100, 50});
  ASSERT_NE(source->CreateAlphaChannel(), nullptr);
  const std::uint8_t alpha[4] = {0, 255, 9, 255};
  std::memcpy(source->AlphaAddress(0, 0), alpha, 4);
  source->SetTransparentColor(0x00010203);
  SurfacePtr dest = NewMemorySurface(24, 2, 1);
  ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, qvx::kStretchResample), 1);
  EXPECT_EQ(Row(*dest, 0), (std::vector<std::uint32_t>{0x030201, 110 * 0x010101u}));
}

// The alpha plane goes through the same filter, as grey levels, when flag 4
// asks for it: the colours take their holes from it, the plane does not.
TEST(Resample, Flag4ResamplesTheAlphaPlaneToo) {
  for (const std::int32_t depth : {24, 32}) {
    SCOPED_TRACE(depth);
    SurfacePtr source = GreyRow({77, 200, 100, 50}, depth);
    source->SetTransparentColor(0x00010203);
    ASSERT_NE(source->CreateAlphaChannel(), nullptr);
    const std::uint8_t alpha[4] = {0, 200, 100, 50};
    std::memcpy(source->AlphaAddress(0, 0), alpha, 4);
    SurfacePtr dest = NewMemorySurface(depth, 2, 1);
    ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 2, 1, 0, 0, 4, 1, 0, 0, 0, qvx::kStretchResample | qvx::kStretchAlpha),
              1);
    EXPECT_EQ(Row(*dest, 0), (std::vector<std::uint32_t>{0x030201, 110 * 0x010101u}));
    ASSERT_NE(dest->alpha, nullptr);
    EXPECT_EQ(dest->AlphaAddress(0, 0)[0], 50);
    EXPECT_EQ(dest->AlphaAddress(1, 0)[0], 110);
  }
}

// Sizes below 1, rectangles outside either surface and temporaries that
// cannot be made: nothing is drawn, nothing is divided by zero.
TEST(Resample, NothingHappensWithoutSizesOrOutsideTheSurfaces) {
  SurfacePtr source = GreyRow({10, 20, 30, 40});
  SurfacePtr dest = NewMemorySurface(24, 3, 2);
  struct Pass {
    const char* why;
    bool columns;
    std::int32_t sourceX, sourceY, sourceLength, destLength, count;
  };
  const Pass passes[] = {
      {"no source width", false, 0, 0, 0, 2, 1},
      {"no destination width", false, 0, 0, 4, 0, 1},
      {"no rows", false, 0, 0, 4, 2, 0},
      {"row beyond the source", false, 1, 0, 4, 2, 1},
      {"rows below the source", false, 0, 0, 4, 2, 2},
      {"wider than the destination", false, 0, 0, 4, 5, 1},
      {"negative source position", false, -1, 0, 2, 2, 1},
      {"no source height", true, 0, 0, 0, 2, 1},
      {"columns beyond the source", true, 2, 0, 1, 2, 3},
      {"taller than the destination", true, 0, 0, 1, 3, 1},
  };
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.why);
    FillRaw(*dest, kUntouched);
    if (p.columns) {
      cSurfaceImplementation::ResampleColumns(source.get(), p.sourceX, p.sourceY, 0, p.sourceLength, dest.get(),
                                              p.count, p.destLength, 0, 0);
    } else {
      cSurfaceImplementation::ResampleRows(source.get(), p.sourceX, p.sourceY, p.sourceLength, 0, dest.get(),
                                           p.destLength, p.count, 0, 0);
    }
    EXPECT_EQ(Row(*dest, 0), std::vector<std::uint32_t>(3, kUntouched));
    EXPECT_EQ(Row(*dest, 1), std::vector<std::uint32_t>(3, kUntouched));
  }
  FillRaw(*dest, kUntouched);
  cSurfaceImplementation::Resample(source.get(), 0, 0, 0, 1, dest.get(), 2, 1, 0, 0);
  cSurfaceImplementation::Resample(source.get(), 0, 0, 4, 1, dest.get(), 0, 2, 0, 0);
  cSurfaceImplementation::Resample(nullptr, 0, 0, 4, 1, dest.get(), 2, 2, 0, 0);
  EXPECT_EQ(Row(*dest, 0), std::vector<std::uint32_t>(3, kUntouched));
  // A whole destination too large to resample into: reported drawn, as
  // nothing can be done about it, and left as it was.
  EXPECT_EQ(source->Stretch(dest.get(), 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 4, 1, 0, 0, 0, qvx::kStretchResample), 1);
  EXPECT_EQ(Row(*dest, 0), std::vector<std::uint32_t>(3, kUntouched));
}

}  // namespace
}  // namespace qvx::test
