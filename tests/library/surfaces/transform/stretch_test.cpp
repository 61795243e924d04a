// Point-sampled stretch: which source rows and columns each destination
// pixel takes, clipping, the decision tree of Stretch and its refusals, and
// ratios that would not fit in 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/memory_surface.h"

namespace qvx::test {
namespace {

constexpr std::uint32_t kUntouchedRaw = 0xEEEEEEEE;

// A raw value of its own for each pixel of up to 15 x 15, at every depth.
std::uint32_t Code(std::int32_t x, std::int32_t y) { return 1u + x + 16u * y; }

void FillWithCodes(cSurfaceImplementation& s) {
  for (std::int32_t y = 0; y < s.height; ++y)
    for (std::int32_t x = 0; x < s.width; ++x) SetRawPixel(s, x, y, Code(x, y));
}

// kUntouchedRaw as the depth stores it.
std::uint32_t Untouched(const cSurfaceImplementation& s) {
  return s.bytesPerPixel == 4 ? kUntouchedRaw : kUntouchedRaw & ((1u << (8 * s.bytesPerPixel)) - 1);
}

// The raw value FillWithPattern gives source pixel (x, y).
std::uint32_t Pattern(std::int32_t x, std::int32_t y) { return 0x010101u + y * 256u + x; }

struct Sampling {
  std::int32_t sourceWidth, sourceHeight, destWidth, destHeight;
  std::vector<std::int32_t> columns, rows;  // source column / row of each destination column / row
};

// Reductions take the first column of a group but the last row of one.
const Sampling kSamplings[] = {
    {4, 4, 2, 2, {0, 2}, {1, 3}}, {2, 2, 5, 5, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}, {2, 2, 3, 3, {0, 1, 1}, {0, 1, 1}},
    {3, 3, 1, 1, {0}, {2}},       {5, 5, 4, 4, {0, 2, 3, 4}, {1, 2, 3, 3}},       {4, 2, 2, 3, {0, 2}, {0, 1, 1}},
};

TEST(StretchNearest, TakesTheSpecifiedRowsAndColumns) {
  for (const std::int32_t depth : kEveryDepth) {
    for (const Sampling& c : kSamplings) {
      SCOPED_TRACE(testing::Message() << depth << " bits, " << c.sourceWidth << "x" << c.sourceHeight << " to "
                                      << c.destWidth << "x" << c.destHeight);
      // The source rectangle starts at (1, 2) and the destination at (2, 1).
      SurfacePtr source = NewMemorySurface(depth, c.sourceWidth + 2, c.sourceHeight + 3);
      SurfacePtr dest = NewMemorySurface(depth, c.destWidth + 3, c.destHeight + 2);
      FillWithCodes(*source);
      FillRaw(*dest, kUntouchedRaw);
      ASSERT_EQ(
          source->Stretch(dest.get(), 2, 1, c.destWidth, c.destHeight, 1, 2, c.sourceWidth, c.sourceHeight, 0, 0, 0, 0),
          1);
      for (std::int32_t y = 0; y < dest->height; ++y) {
        for (std::int32_t x = 0; x < dest->width; ++x) {
          const bool inside = x >= 2 && x < 2 + c.destWidth && y >= 1 && y < 1 + c.destHeight;
          const std::uint32_t expected = inside ? Code(1 + c.columns[x - 2], 2 + c.rows[y - 1]) : Untouched(*dest);
          EXPECT_EQ(RawPixel(*dest, x, y), expected) << x << "," << y;
        }
      }
    }
  }
}

// Whatever the clip rectangle and wherever the destination lies, the pixels
// inside the clip are those of the unclipped stretch and none outside change.
TEST(StretchNearest, ClippedDrawsWhatTheWholeStretchDrawsInsideTheClip) {
  struct Clip {
    std::int32_t destX, destY, clipX, clipY, clipW, clipH;
  };
  const Clip clips[] = {
      {0, 0, 1, 1, 5, 5},     {0, 0, 0, 3, 16, 1},  // a lone row whose row above is outside the clip
      {-3, -4, 0, 0, 16, 16},                       // the destination starts above and left of the surface
      {4, 5, 0, 0, 16, 16},                         // and ends below and right of it
      {0, 0, 2, 10, 3, 2},   // 5 to 4 rows, three times: row 11 is owed after the last source row
      {0, 0, 0, 11, 16, 1},  // the owed row alone
  };
  for (const std::int32_t depth : kEveryDepth) {
    for (const Sampling& c : kSamplings) {
      SurfacePtr source = NewMemorySurface(depth, c.sourceWidth, c.sourceHeight);
      FillWithCodes(*source);
      for (const Clip& clip : clips) {
        SCOPED_TRACE(testing::Message() << depth << " bits, " << c.sourceWidth << "x" << c.sourceHeight << " to "
                                        << c.destWidth << "x" << c.destHeight << " at " << clip.destX << ","
                                        << clip.destY << " clip " << clip.clipX << "," << clip.clipY);
        // Scaled up three times so that rows repeat across the clip's edges.
        const std::int32_t w = c.destWidth * 3, h = c.destHeight * 3;
        SurfacePtr whole = NewMemorySurface(depth, 40, 40);
        SurfacePtr clipped = NewMemorySurface(depth, 16, 16);
        FillRaw(*whole, kUntouchedRaw);
        FillRaw(*clipped, kUntouchedRaw);
        source->Stretch(whole.get(), 10, 10, w, h, 0, 0, c.sourceWidth, c.sourceHeight, 0, 0, 0, 0);
        clipped->SetClipRect(clip.clipX, clip.clipY, clip.clipW, clip.clipH);
        source->Stretch(clipped.get(), clip.destX, clip.destY, w, h, 0, 0, c.sourceWidth, c.sourceHeight, 0, 0, 0, 0);
        for (std::int32_t y = 0; y < 16; ++y) {
          for (std::int32_t x = 0; x < 16; ++x) {
            const bool inClip =
                x >= clipped->clipLeft && x < clipped->clipRight && y >= clipped->clipTop && y < clipped->clipBottom;
            const std::int32_t wx = x - clip.destX + 10, wy = y - clip.destY + 10;
            const std::uint32_t expected = inClip ? RawPixel(*whole, wx, wy) : Untouched(*clipped);
            EXPECT_EQ(RawPixel(*clipped, x, y), expected) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(Stretch, EqualSizesAreABlitThatTakesTheAlphaPlaneWithFlag4) {
  SurfacePtr source = NewMemorySurface(32, 3, 3);
  FillWithPattern(*source);
  ASSERT_NE(source->CreateAlphaChannel(), nullptr);
  source->AlphaAddress(1, 1)[0] = 77;
  for (const std::uint32_t flags : {0u, 4u}) {
    SurfacePtr dest = NewMemorySurface(32, 3, 3);
    EXPECT_EQ(source->Stretch(dest.get(), 0, 0, 3, 3, 0, 0, 3, 3, 0, 0, 0, flags), 1);
    EXPECT_EQ(RawPixel(*dest, 2, 1), Pattern(2, 1));
    ASSERT_EQ(dest->alpha != nullptr, flags == 4);
    if (dest->alpha) {
      EXPECT_EQ(dest->AlphaAddress(1, 1)[0], 77);
    }
  }
}

TEST(Stretch, RefusalsDrawNothing) {
  SurfacePtr source = NewMemorySurface(32, 4, 4);
  SurfacePtr dest = NewMemorySurface(32, 8, 8);
  FillWithPattern(*source);
  struct Call {
    const char* why;
    std::int32_t destX, destY, destW, destH, sourceX, sourceY, sourceW, sourceH, mode, ink;
    qvx::Word parameter;
    qvx::Bool32 result;
  };
  const Call calls[] = {
      {"mode 2", 0, 0, 8, 8, 0, 0, 4, 4, 2, 0, 0, 0},
      {"ink 14", 0, 0, 8, 8, 0, 0, 4, 4, 0, 14, 0, 0},
      {"one column beyond the source", 0, 0, 8, 8, 1, 0, 4, 4, 0, 0, 0, 0},
      {"source above the top", 0, 0, 8, 8, 0, -1, 4, 4, 0, 0, 0, 0},
      {"no source width", 0, 0, 8, 8, 0, 0, 0, 4, 0, 0, 0, 0},
      {"no destination height", 0, 0, 8, 0, 0, 0, 4, 4, 0, 0, 0, 0},
      {"negative destination width", 0, 0, -8, 8, 0, 0, 4, 4, 0, 0, 0, 0},
      {"destination outside the clip", 8, 0, 8, 8, 0, 0, 4, 4, 0, 0, 0, 0},
      {"blend by 128 is invisible", 0, 0, 8, 8, 0, 0, 4, 4, 0, 1, 128, 1},
      {"RGBA opacity 0 is invisible", 0, 0, 8, 8, 0, 0, 4, 4, 0, 0x1000, 0x00FFFFFF, 1},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.why);
    FillRaw(*dest, kUntouchedRaw);
    EXPECT_EQ(source->Stretch(dest.get(), c.destX, c.destY, c.destW, c.destH, c.sourceX, c.sourceY, c.sourceW,
                              c.sourceH, c.mode, c.ink, c.parameter, 0),
              c.result);
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 8; ++x) ASSERT_EQ(RawPixel(*dest, x, y), kUntouchedRaw);
  }
  EXPECT_EQ(source->Stretch(nullptr, 0, 0, 8, 8, 0, 0, 4, 4, 0, 0, 0, 0), 0);
}

// A destination that takes stretches itself gets the call unclipped, after
// the source rectangle and the visible part were checked.
class StretchTaker final : public cSurfaceImplementation {
 public:
  StretchTaker() {
    SetDepth(32);
    width = clipRight = 10;
    height = clipBottom = 10;
  }
  cSurfaceImplementation* CreateSimilar(std::int32_t, std::int32_t) override { return nullptr; }
  qvx::Bool32 AcceptsStretchFrom() override { return 1; }
  qvx::Bool32 StretchFrom(cSurfaceImplementation* source, std::int32_t destX, std::int32_t destY,
                          std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY,
                          std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink,
                          qvx::Word parameter, std::uint32_t flags) override {
    received = {destX,
                destY,
                destWidth,
                destHeight,
                sourceX,
                sourceY,
                sourceWidth,
                sourceHeight,
                mode,
                ink,
                static_cast<std::int64_t>(parameter),
                flags};
    from = source;
    return 7;
  }
  std::vector<std::int64_t> received;
  cSurfaceImplementation* from = nullptr;
};

TEST(Stretch, ADestinationThatAcceptsTakesTheUnclippedCall) {
  SurfacePtr source = NewMemorySurface(32, 4, 4);
  StretchTaker taker;
  EXPECT_EQ(source->Stretch(&taker, -5, 3, 20, 2, 1, 0, 3, 4, 1, 0x1000, 0x80FFFFFF, 5), 7);
  EXPECT_EQ(taker.from, source.get());
  EXPECT_EQ(taker.received, (std::vector<std::int64_t>{-5, 3, 20, 2, 1, 0, 3, 4, 1, 0x1000, 0x80FFFFFF, 5}));
  taker.received.clear();
  EXPECT_EQ(source->Stretch(&taker, 10, 0, 20, 2, 0, 0, 4, 4, 0, 0, 0, 0), 0) << "nothing visible";
  EXPECT_EQ(source->Stretch(&taker, 0, 0, 20, 2, 2, 0, 4, 4, 0, 0, 0, 0), 0) << "source beyond its surface";
  EXPECT_TRUE(taker.received.empty());
}

// Transparency, an ink or another depth: sampled into a temporary surface
// of the visible size that starts transparent, then blitted.
TEST(Stretch, TransparentInkAndOtherDepthGoThroughABlit) {
  constexpr std::uint32_t kKey = 0x00FF00FF;
  SurfacePtr source = NewMemorySurface(32, 2, 2);
  source->SetTransparentColor(0x00FF00FF);
  SetRawPixel(*source, 0, 0, 0x00102030);
  SetRawPixel(*source, 1, 0, kKey);
  SetRawPixel(*source, 0, 1, 0x00405060);
  SetRawPixel(*source, 1, 1, 0x00708090);
  // Transparent: the keyed pixel's two columns keep the destination.
  SurfacePtr dest = NewMemorySurface(32, 4, 4);
  FillRaw(*dest, 0x00111111);
  dest->SetClipRect(0, 1, 4, 3);
  ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 4, 4, 0, 0, 2, 2, 1, 0, 0, 0), 1);
  const std::uint32_t transparent[4][4] = {{0x111111, 0x111111, 0x111111, 0x111111},
                                           {0x102030, 0x102030, 0x111111, 0x111111},
                                           {0x405060, 0x405060, 0x708090, 0x708090},
                                           {0x405060, 0x405060, 0x708090, 0x708090}};
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(RawPixel(*dest, x, y), transparent[y][x]) << x << "," << y;
  // XOR (code 3) of the stretched image onto the destination.
  FillRaw(*dest, 0x00FFFFFF);
  dest->ClearClipRect();
  ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 4, 2, 0, 0, 2, 2, 0, 3, 0, 0), 1);
  EXPECT_EQ(RawPixel(*dest, 1, 0), 0x00FFFFFFu ^ 0x00102030u);
  EXPECT_EQ(RawPixel(*dest, 3, 1), 0x00FFFFFFu ^ 0x00708090u);
  EXPECT_EQ(RawPixel(*dest, 3, 2), 0x00FFFFFFu);
  // Into 24 bits, converted.
  SurfacePtr dest24 = NewMemorySurface(24, 3, 3);
  ASSERT_EQ(source->Stretch(dest24.get(), 1, 1, 2, 1, 0, 0, 2, 2, 0, 0, 0, 0), 1);
  EXPECT_EQ(RawPixel(*dest24, 1, 1), 0x405060u);
  EXPECT_EQ(RawPixel(*dest24, 2, 1), 0x708090u);
  EXPECT_EQ(RawPixel(*dest24, 0, 1), 0u);
}

// Colours that 15, 16, 24 and 32 bits all hold exactly come through the
// conversion as they were.
TEST(Stretch, IntoAnotherDepthConvertsTheSampledPixels) {
  constexpr COLORREF32 kA = RGB(248, 8, 128), kB = RGB(16, 240, 64);
  for (const std::int32_t from : {15, 16, 24, 32}) {
    for (const std::int32_t to : {15, 16, 24, 32}) {
      if (from == to) continue;
      SCOPED_TRACE(testing::Message() << from << " to " << to);
      SurfacePtr source = NewMemorySurface(from, 2, 2);
      source->FillRect(0, 0, 2, 2, kB);
      source->SetPixel(1, 1, kA);
      SurfacePtr dest = NewMemorySurface(to, 4, 3);
      ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 4, 3, 0, 0, 2, 2, 0, 0, 0, 0), 1);
      for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
          COLORREF32 colour = 0;
          ASSERT_TRUE(dest->GetPixel(x, y, &colour));
          EXPECT_EQ(colour, x >= 2 && y >= 1 ? kA : kB) << x << "," << y;
        }
      }
    }
  }
}

// With flag 4 the alpha plane is sampled as the pixels are, clipped alike;
// without it the destination gets none.
TEST(Stretch, Flag4SamplesTheAlphaPlaneWithThePixels) {
  SurfacePtr source = NewMemorySurface(32, 3, 2);
  FillWithCodes(*source);
  ASSERT_NE(source->CreateAlphaChannel(), nullptr);
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x) source->AlphaAddress(x, y)[0] = static_cast<std::uint8_t>(5 * Code(x, y));
  for (const bool clipped : {false, true}) {
    SCOPED_TRACE(clipped);
    SurfacePtr dest = NewMemorySurface(32, 6, 5);
    if (clipped) dest->SetClipRect(1, 1, 4, 3);
    ASSERT_EQ(source->Stretch(dest.get(), 0, 0, 6, 4, 0, 0, 3, 2, 0, 0, 0, qvx::kStretchAlpha), 1);
    ASSERT_NE(dest->alpha, nullptr);
    for (std::int32_t y = 0; y < 5; ++y) {
      for (std::int32_t x = 0; x < 6; ++x) {
        const std::uint32_t code = RawPixel(*dest, x, y);
        const bool drawn = y < 4 && (!clipped || (x >= 1 && x < 5 && y >= 1 && y < 4));
        ASSERT_EQ(code != 0, drawn) << x << "," << y;
        EXPECT_EQ(dest->AlphaAddress(x, y)[0], 5 * code) << x << "," << y;
      }
    }
  }
  SurfacePtr plain = NewMemorySurface(32, 6, 4);
  ASSERT_EQ(source->Stretch(plain.get(), 0, 0, 6, 4, 0, 0, 3, 2, 0, 0, 0, 0), 1);
  EXPECT_EQ(plain->alpha, nullptr);
}

// Ratios are (dest x 65536) / source: from a destination of 32768 on they
// do not fit in 32 bits. They are worked in 64, and a horizontal ratio too
// large for the row routines is refused rather than wrapped.
TEST(Stretch, LargeRatiosNeitherWrapNorDivideByZero) {
  SurfacePtr source = NewMemorySurface(32, 20000, 1);
  FillWithPattern(*source);
  SurfacePtr wide = NewMemorySurface(32, 40000, 2);
  ASSERT_EQ(source->Stretch(wide.get(), 0, 0, 40000, 2, 0, 0, 20000, 1, 0, 0, 0, 0), 1);
  for (const std::int32_t x : {0, 1, 2, 39997, 39998, 39999}) {
    EXPECT_EQ(RawPixel(*wide, x, 0), 0x010101u + x / 2) << x;
    EXPECT_EQ(RawPixel(*wide, x, 1), 0x010101u + x / 2) << x;
  }
  // One source row over 70000 destination rows, of which four are visible.
  SurfacePtr pixel = NewMemorySurface(32, 2, 1);
  FillWithPattern(*pixel);
  SurfacePtr tall = NewMemorySurface(32, 4, 4);
  ASSERT_EQ(pixel->Stretch(tall.get(), 0, -30000, 4, 70000, 0, 0, 2, 1, 0, 0, 0, 0), 1);
  for (std::int32_t y = 0; y < 4; ++y) EXPECT_EQ(RawPixel(*tall, 3, y), Pattern(1, 0)) << y;
  // 2^31 - 1 columns from one pixel: beyond what a row step can carry.
  FillRaw(*tall, kUntouchedRaw);
  EXPECT_EQ(pixel->Stretch(tall.get(), 0, 0, 0x7FFFFFFF, 4, 0, 0, 1, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(RawPixel(*tall, 0, 0), kUntouchedRaw);
}

}  // namespace
}  // namespace qvx::test
