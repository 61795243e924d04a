// Rotation: the rotated size and the hot spot and action point that move
// with it, quarter turns in both directions, and the rotation by any angle
// with its background, its smoothing and its transparency rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/surface_handle.h"
#include "support/memory_surface.h"
#include "surfaces/memory/alpha_buffer_surface.h"

namespace qvx::test {
namespace {

constexpr POINT kNone{-999, -999};

TEST(ComputeRotatedRect, SizeHotSpotAndActionPointTruncatedInSinglePrecision) {
  struct Case {
    std::int32_t width, height;
    POINT hotSpot, actionPoint;  // kNone: not given
    float angle;
    std::int32_t rotatedWidth, rotatedHeight;
    POINT rotatedHotSpot, rotatedActionPoint;
  };
  const Case cases[] = {
      {10, 10, {0, 0}, kNone, 90, 10, 10, {0, 10}, kNone},
      {20, 10, kNone, kNone, 90, 10, 20, kNone, kNone},
      {20, 10, {5, 5}, kNone, 180, 20, 10, {15, 5}, kNone},
      {20, 10, {5, 5}, kNone, 270, 10, 20, {5, 5}, kNone},
      // The bounding box of 13.66 x 13.66 is truncated.
      {10, 10, kNone, kNone, 30, 13, 13, kNone, kNone},
      // Corners (-11, 0), (6, -9), (11, 0) and the completed (-6, 9).
      {20, 10, {10, 5}, {20, 10}, 30, 22, 18, {11, 9}, {22, 9}},
      // The top right corner goes to the top left; without a hot spot the
      // action point is taken from the top left corner.
      {10, 10, kNone, {10, 0}, 90, 10, 10, kNone, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.angle);
    RECT rect{-7, -7, c.width, c.height};
    POINT hot = c.hotSpot, action = c.actionPoint;
    const bool withHot = c.hotSpot.x != kNone.x, withAction = c.actionPoint.x != kNone.x;
    EXPECT_EQ(ComputeRotatedRect(&rect, withHot ? &hot : nullptr, withAction ? &action : nullptr, c.angle), &rect);
    EXPECT_EQ(rect.left, -7);
    EXPECT_EQ(rect.top, -7);
    EXPECT_EQ(rect.right, c.rotatedWidth);
    EXPECT_EQ(rect.bottom, c.rotatedHeight);
    if (withHot) {
      EXPECT_EQ(hot.x, c.rotatedHotSpot.x);
      EXPECT_EQ(hot.y, c.rotatedHotSpot.y);
    }
    if (withAction) {
      EXPECT_EQ(action.x, c.rotatedActionPoint.x);
      EXPECT_EQ(action.y, c.rotatedActionPoint.y);
    }
  }
  EXPECT_EQ(ComputeRotatedRect(nullptr, nullptr, nullptr, 30), nullptr);
}

TEST(ComputeRotatedRect, GivesTheHandlesRotatedSizeAtOtherAngles) {
  cSurfaceHandle handle;
  std::int32_t w = 10, h = 10;
  handle.GetRotatedSize(&w, &h, 30);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 13);
  w = 20;
  h = 10;
  handle.GetRotatedSize(&w, &h, 30);
  EXPECT_EQ(w, 22);
  EXPECT_EQ(h, 19);
}


TEST(Rotate90, MovesRawPixelsAndTheAlphaPlaneEitherWay) {
  for (const std::int32_t depth : kEveryDepth) {
    SCOPED_TRACE(depth);
    SurfacePtr source = NewMemorySurface(depth, 3, 2);
    FillWithPattern(*source);
    ASSERT_NE(source->CreateAlphaChannel(), nullptr);
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 3; ++x) source->AlphaAddress(x, y)[0] = static_cast<std::uint8_t>(10 * y + x);
    for (const qvx::Bool32 clockwise : {0, 1}) {
      SurfacePtr dest = NewMemorySurface(depth, 2, 3);
      ASSERT_EQ(source->Rotate90(dest.get(), clockwise), 1);
      ASSERT_NE(dest->alpha, nullptr);
      for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 3; ++x) {
          // Counter-clockwise (x, y) -> (y, W - 1 - x); clockwise -> (H - 1 - y, x).
          const std::int32_t dx = clockwise ? 1 - y : y, dy = clockwise ? x : 2 - x;
          EXPECT_EQ(RawPixel(*dest, dx, dy), RawPixel(*source, x, y)) << clockwise << ": " << x << "," << y;
          EXPECT_EQ(dest->AlphaAddress(dx, dy)[0], 10 * y + x);
        }
      }
    }
  }
}

TEST(Rotate90, CornersGoWhereTheyShould) {
  SurfacePtr source = NewMemorySurface(32, 3, 2);
  FillWithPattern(*source);
  SurfacePtr dest = NewMemorySurface(32, 2, 3);
  source->Rotate90(dest.get(), 0);
  EXPECT_EQ(RawPixel(*dest, 0, 0), RawPixel(*source, 2, 0)) << "top right to top left";
  source->Rotate90(dest.get(), 1);
  EXPECT_EQ(RawPixel(*dest, 1, 0), RawPixel(*source, 0, 0)) << "top left to top right";
}

TEST(Rotate90, RefusesAnotherDepthOrADestinationTooSmall) {
  SurfacePtr source = NewMemorySurface(32, 3, 2);
  FillWithPattern(*source);
  SurfacePtr other = NewMemorySurface(24, 2, 3);
  SurfacePtr narrow = NewMemorySurface(32, 1, 3);
  SurfacePtr low = NewMemorySurface(32, 2, 2);
  EXPECT_EQ(source->Rotate90(other.get(), 0), 0);
  EXPECT_EQ(source->Rotate90(narrow.get(), 0), 0);
  EXPECT_EQ(source->Rotate90(low.get(), 1), 0);
  EXPECT_EQ(source->Rotate90(nullptr, 1), 0);
  EXPECT_EQ(AllRawPixels(*narrow), std::vector<std::uint32_t>(3, 0));
  EXPECT_EQ(AllRawPixels(*low), std::vector<std::uint32_t>(4, 0));
  // A larger destination takes the turned image at its top left.
  SurfacePtr large = NewMemorySurface(32, 4, 4);
  EXPECT_EQ(source->Rotate90(large.get(), 0), 1);
  EXPECT_EQ(RawPixel(*large, 1, 2), RawPixel(*source, 0, 1));
  EXPECT_EQ(RawPixel(*large, 2, 0), 0u);
}

constexpr COLORREF32 kBackground = 0x00563412;  // red 0x12, green 0x34, blue 0x56

// 4 x 4 turned by 45 degrees into 6 x 6: the corners lie outside the source
// and the centre samples source pixel (2, 2).
TEST(Rotate, NearestCopiesRawPixelsAndPacksTheBackgroundForTheDepth) {
  for (const std::int32_t depth : kEveryDepth) {
    SCOPED_TRACE(depth);
    SurfacePtr source = NewMemorySurface(depth, 4, 4);
    FillWithPattern(*source);
    SetRawPixel(*source, 2, 2, 0xFF000000u | RawPixel(*source, 2, 2));
    SurfacePtr dest = NewMemorySurface(depth, 6, 6);
    FillRaw(*dest, 0xAAAAAAAA);
    ASSERT_EQ(source->Rotate(dest.get(), 45, 0, kBackground, 1), 1);
    std::uint32_t background = 0;
    switch (depth) {
      case 8: background = static_cast<std::uint32_t>(dest->GetNearestColorIndex(kBackground)); break;
      case 15: background = 0x08CA; break;
      case 16: background = 0x11AA; break;
      default: background = 0x123456; break;  // bytes blue, green, red; a fourth byte 0
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}, std::pair{5, 5}}) {
      EXPECT_EQ(RawPixel(*dest, x, y), background) << x << "," << y;
    }
    EXPECT_EQ(RawPixel(*dest, 3, 3), RawPixel(*source, 2, 2));
  }
}

// A 2 x 2 source turned by 90 degrees into 3 x 2: destination (1, 1) samples
// source (1, 0.5), between two pixels, and (2, 1) samples (1, 1.5), whose
// neighbour below lies beyond the source and stands in as (1, 1).
TEST(Rotate, SmoothingWeighsTheFourNeighboursAndRounds) {
  struct Case {
    std::int32_t depth;
    std::uint32_t upper, lower;  // source (1, 0) and (1, 1), raw
    std::uint32_t mixed;         // destination (1, 1), raw
  };
  const Case cases[] = {
      // (100, 10, 0) and (201, 20, 255) give (151, 15, 128).
      {24, 0x640A00, 0xC914FF, 0x970F80},
      {32, 0x00640A00, 0x00C914FF, 0xAA970F80},  // the destination's fourth byte stays
      // (96, 16, 0) and (200, 32, 248) give (148, 24, 124), stored as top bits.
      {15, 0x3040, 0x649F, 0x486F},
      {16, 0x6080, 0xC91F, 0x90CF},
      // Grey palettes: index i is (i, i, i).
      {8, 100, 201, 151},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    SurfacePtr source = NewMemorySurface(c.depth, 2, 2);
    SetRawPixel(*source, 1, 0, c.upper);
    SetRawPixel(*source, 1, 1, c.lower);
    SurfacePtr dest = NewMemorySurface(c.depth, 3, 2);
    if (c.depth == 8) {
      source->SetPalette(lib::GreyPalette(), 0);
      dest->SetPalette(lib::GreyPalette(), 0);
    }
    FillRaw(*dest, 0xAA000000u);
    ASSERT_EQ(source->Rotate(dest.get(), 90, 1, kBackground, 0), 1);
    const std::uint32_t keep = c.depth == 32 ? 0xAA000000u : 0;
    EXPECT_EQ(RawPixel(*dest, 1, 1), c.mixed);
    EXPECT_EQ(RawPixel(*dest, 2, 1), keep | c.lower);
    // Outside the source: the packed background, fourth byte 0.
    EXPECT_EQ(RawPixel(*dest, 0, 1), RawPixel(*dest, 0, 0));
    EXPECT_EQ(RawPixel(*dest, 1, 0), RawPixel(*dest, 0, 0));
  }
}

// With the test active, a transparent neighbour stands in as (x, y), and a
// transparent (x, y) gives the background colour.
TEST(Rotate, SmoothingLeavesTransparentPixelsOut) {
  for (const std::int32_t depth : {24, 32}) {
    SCOPED_TRACE(depth);
    constexpr COLORREF32 kKey = 0x00FF14C9;  // raw 0xC914FF
    SurfacePtr source = NewMemorySurface(depth, 2, 2);
    SetRawPixel(*source, 1, 0, 0x640A00);
    SetRawPixel(*source, 1, 1, 0xC914FF);
    SurfacePtr dest = NewMemorySurface(depth, 3, 2);
    ASSERT_EQ(source->Rotate(dest.get(), 90, 1, kKey, 1), 1);
    EXPECT_EQ(RawPixel(*dest, 1, 1), 0x640A00u);
    EXPECT_EQ(RawPixel(*dest, 2, 1), 0xC914FFu);
    // A 32-bit pixel is transparent only with its fourth byte 0.
    if (depth == 32) {
      SetRawPixel(*source, 1, 1, 0x01C914FF);
      ASSERT_EQ(source->Rotate(dest.get(), 90, 1, kKey, 1), 1);
      EXPECT_EQ(RawPixel(*dest, 1, 1), 0x970F80u);
    }
  }
  // An image that is all transparent colour turns into all background.
  SurfacePtr key = NewMemorySurface(32, 5, 5);
  FillRaw(*key, 0x123456);
  SurfacePtr dest = NewMemorySurface(32, 7, 7);
  FillRaw(*dest, 0xAAFFFFFF);
  ASSERT_EQ(key->Rotate(dest.get(), 30, 1, kBackground, 1), 1);
  for (const std::uint32_t pixel : AllRawPixels(*dest)) EXPECT_EQ(pixel & 0x00FFFFFF, 0x123456u);
  // With an alpha plane the colour test is off.
  ASSERT_NE(key->CreateAlphaChannel(), nullptr);
  FillRaw(*dest, 0);
  ASSERT_EQ(key->Rotate(dest.get(), 30, 1, 0, 1), 1);
  EXPECT_EQ(RawPixel(*dest, 3, 3), 0x123456u);
}

TEST(Rotate, TheAlphaPlaneTurnsWithThePixels) {
  SurfacePtr source = NewMemorySurface(32, 4, 4);
  FillWithPattern(*source);
  ASSERT_NE(source->CreateAlphaChannel(), nullptr);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) source->AlphaAddress(x, y)[0] = static_cast<std::uint8_t>(16 * y + x + 1);
  SurfacePtr dest = NewMemorySurface(32, 6, 6);
  ASSERT_EQ(source->Rotate(dest.get(), 45, 0, kBackground, 1), 1);
  ASSERT_NE(dest->alpha, nullptr);
  std::int32_t inside = 0;
  for (std::int32_t y = 0; y < 6; ++y) {
    for (std::int32_t x = 0; x < 6; ++x) {
      const std::uint32_t pixel = RawPixel(*dest, x, y);
      if (pixel == 0x123456) {
        EXPECT_EQ(dest->AlphaAddress(x, y)[0], 0) << x << "," << y;
        continue;
      }
      ++inside;
      const std::uint32_t sx = (pixel - 0x010101) & 0xFF, sy = ((pixel - 0x010101) >> 8) & 0xFF;
      EXPECT_EQ(dest->AlphaAddress(x, y)[0], 16 * sy + sx + 1) << x << "," << y;
    }
  }
  EXPECT_GT(inside, 10);
  // Smoothed, a flat plane stays flat inside and is 0 outside.
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) source->AlphaAddress(x, y)[0] = 200;
  ASSERT_EQ(source->Rotate(dest.get(), 45, 1, kBackground, 1), 1);
  for (std::int32_t y = 0; y < 6; ++y) {
    for (std::int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(dest->AlphaAddress(x, y)[0], RawPixel(*dest, x, y) == 0x123456 ? 0 : 200) << x << "," << y;
    }
  }
}

TEST(Rotate, NoTurnIsACopyAndAHalfTurnACopyMirroredBothWays) {
  SurfacePtr source = NewMemorySurface(32, 3, 2);
  FillWithPattern(*source);
  ASSERT_NE(source->CreateAlphaChannel(), nullptr);
  source->AlphaAddress(2, 1)[0] = 99;
  SurfacePtr dest = NewMemorySurface(32, 3, 2);
  ASSERT_EQ(source->Rotate(dest.get(), 0, 1, kBackground, 1), 1);
  EXPECT_EQ(AllRawPixels(*dest), AllRawPixels(*source));
  ASSERT_NE(dest->alpha, nullptr);
  EXPECT_EQ(dest->AlphaAddress(2, 1)[0], 99);
  ASSERT_EQ(source->Rotate(dest.get(), 180, 1, kBackground, 1), 1);
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(RawPixel(*dest, 2 - x, 1 - y), RawPixel(*source, x, y));
  EXPECT_EQ(dest->AlphaAddress(0, 0)[0], 99);
}

TEST(Rotate, RefusesAnotherDepth) {
  SurfacePtr source = NewMemorySurface(32, 3, 3);
  SurfacePtr other = NewMemorySurface(24, 5, 5);
  FillRaw(*other, 0x777777);
  EXPECT_EQ(source->Rotate(other.get(), 30, 0, 0, 0), 0);
  EXPECT_EQ(source->Rotate(nullptr, 30, 0, 0, 0), 0);
  EXPECT_EQ(AllRawPixels(*other), std::vector<std::uint32_t>(25, 0x777777));
}

}  // namespace
}  // namespace qvx::test
