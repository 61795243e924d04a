// The turned and scaled mask tests against the per-pixel answer of
// mask_reference.h, over a few thousand random masks, positions, angles,
// scales and bottom-row limits (fixed seed). The reference walks every
// pixel of the first mask inside the overlap bounds and maps it; any pixel
// the library's walk leaves out, or takes in beyond the bounds, shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <initializer_list>
#include <random>

#include "library/collision/mask_reference.h"
#include "collision/transformed_tests.h"
#include "qvx/collision.h"

namespace qvx::test {
namespace {

// Angles with exact quarter turns and their neighbours among them.
float RandomAngle(std::mt19937& random) {
  static const float kSpecial[] = {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 45.0f, 359.5f, 0.001f};
  if (std::bernoulli_distribution(0.3)(random)) {
    return kSpecial[std::uniform_int_distribution<int>(0, std::size(kSpecial) - 1)(random)];
  }
  return std::uniform_real_distribution<float>(-400.0f, 400.0f)(random);
}

float RandomScale(std::mt19937& random) {
  static const float kSpecial[] = {1.0f, 0.5f, 2.0f, 0.3f, 1.7f};
  if (std::bernoulli_distribution(0.4)(random)) {
    return kSpecial[std::uniform_int_distribution<int>(0, std::size(kSpecial) - 1)(random)];
  }
  return std::uniform_real_distribution<float>(0.2f, 3.0f)(random);
}

struct Case {
  TestMask a;
  TestMask b;
  std::int32_t xA, yA, xB, yB;
  float angle, sx, sy;
  std::int32_t bottomRows;
};

Case RandomCase(std::mt19937& random) {
  TestMask a = RandomMask(random, 70, 40);
  TestMask b = RandomMask(random, 40, 30);
  std::uniform_int_distribution<std::int32_t> offset(-30, 100);
  const std::int32_t xA = offset(random), yA = offset(random) / 2;
  const std::int32_t xB = xA + offset(random) - 20, yB = yA + offset(random) / 2 - 10;
  const std::int32_t rows = std::bernoulli_distribution(0.3)(random) ? std::uniform_int_distribution<>(1, 20)(random) : 0;
  return {std::move(a), std::move(b), xA, yA, xB, yB, RandomAngle(random), RandomScale(random), RandomScale(random),
          rows};
}

Turned TurnedB(const Case& c, bool solid, double sx, double sy) {
  const CollisionMask& b = c.b.header();
  return {&c.b, solid, c.xB, c.yB, b.hotSpotX, b.hotSpotY, b.width, b.height, sx, sy, c.angle, c.bottomRows};
}

// Runs 3000 random cases through the library and the reference; the
// answers must agree, and enough of them must be hits to mean something.
template <typename Library, typename Reference>
void ExpectAgreement(std::uint32_t seed, Library library, Reference reference) {
  std::mt19937 random(seed);
  int hits = 0;
  for (int round = 0; round < 3000; ++round) {
    const Case c = RandomCase(random);
    const bool expected = reference(c);
    hits += expected;
    ASSERT_EQ(library(c) != 0, expected) << "round " << round << ": angle " << c.angle << ", scales " << c.sx << ","
                                         << c.sy << ", bottom rows " << c.bottomRows;
  }
  EXPECT_GT(hits, 300);
  EXPECT_LT(hits, 2700);
}

TEST(TurnedMasks, RotatedAgreesWithEveryPixel) {
  ExpectAgreement(
      1,
      [](const Case& c) {
        const CollisionMask& b = c.b.header();
        return TestMasksOverlapRotated(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB, c.yB,
                                       b.hotSpotX, b.hotSpotY, b.width, b.height, c.angle, c.bottomRows);
      },
      [](const Case& c) { return ReferenceTurned(c.a, c.xA, c.yA, TurnedB(c, false, 1, 1)); });
}

TEST(TurnedMasks, ScaledAndRotatedAgreesWithEveryPixel) {
  ExpectAgreement(
      2,
      [](const Case& c) {
        const CollisionMask& b = c.b.header();
        return TestMasksOverlapTransformed(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB,
                                           c.yB, b.hotSpotX, b.hotSpotY, b.width, b.height, c.sx, c.sy, c.angle,
                                           c.bottomRows);
      },
      [](const Case& c) { return ReferenceTurned(c.a, c.xA, c.yA, TurnedB(c, false, c.sx, c.sy)); });
}

TEST(TurnedMasks, SolidRectangleAgreesWithEveryPixel) {
  ExpectAgreement(
      3,
      [](const Case& c) {
        const CollisionMask& b = c.b.header();
        return TestMaskAgainstTransformedRect(c.a.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB, c.yB,
                                              b.hotSpotX, b.hotSpotY, b.width, b.height, c.sx, c.sy, c.angle,
                                              c.bottomRows);
      },
      [](const Case& c) { return ReferenceTurned(c.a, c.xA, c.yA, TurnedB(c, true, c.sx, c.sy)); });
}

TEST(TurnedMasks, ScaledFromTheCornerAgreesWithEveryPixel) {
  ExpectAgreement(
      4,
      [](const Case& c) {
        return TestMasksOverlapScaled(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB, c.yB,
                                      c.b.width(), c.b.height(), c.sx, c.sy);
      },
      [](const Case& c) { return ReferenceScaled(c.a, c.xA, c.yA, c.b, c.xB, c.yB, c.sx, c.sy); });
}

TEST(TurnedMasks, AngleZeroIsThePlainOverlapAtTheHotSpot) {
  std::mt19937 random(6);
  for (int round = 0; round < 1500; ++round) {
    const Case c = RandomCase(random);
    const CollisionMask& b = c.b.header();
    const bool plain = TestMasksOverlap(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(),
                                        c.xB - b.hotSpotX, c.yB - b.hotSpotY, b.width, b.height);
    ASSERT_EQ(TestMasksOverlapRotated(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB, c.yB,
                                      b.hotSpotX, b.hotSpotY, b.width, b.height, 0, 0) != 0,
              plain)
        << "round " << round;
    ASSERT_EQ(TestMasksOverlapTransformed(c.a.bits(), c.b.bits(), c.xA, c.yA, c.a.width(), c.a.height(), c.xB, c.yB,
                                          b.hotSpotX, b.hotSpotY, b.width, b.height, 1, 1, 0, 0) != 0,
              plain)
        << "round " << round;
  }
}

TEST(TurnedMasks, BottomRowsKeepOnlyTheLowestRowsOfTheTurnedShape) {
  TestMask a(20, 20);
  a.Fill(0, 0, 20, 3);  // rows 0-2 only
  TestMask b(4, 10);
  b.Fill(0, 0, 4, 10);
  // Unturned, B's hot spot (its top-left pixel) at (8, 0) covers rows 0-9;
  // turned by 180 degrees at (8, 11) it covers rows 2-11. The turn by "180"
  // degrees (the angle times 3.141592653589 / 180) is a hair short of a
  // half turn, so at (8, 12) one pixel of row 2 still truncates into B.
  const struct {
    float angle;
    std::int32_t y, rows;
    bool hit;
  } cases[] = {{0, 0, 0, true},     {0, 0, 7, false},    {0, 0, 8, true},     {0, 0, 1, false},
               {180, 11, 0, true},  {180, 11, 9, false}, {180, 11, 10, true}, {180, 12, 0, true},  {180, 13, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TestMasksOverlapRotated(a.bits(), b.bits(), 0, 0, 20, 20, 8, c.y, 0, 0, 4, 10, c.angle, c.rows) != 0,
              c.hit)
        << c.angle << " degrees at y " << c.y << ", " << c.rows << " rows";
  }
}

// The walk stops at the overlap bounds, whose far edges lie on the turned
// shape's last pixels: a pixel of A beyond them is not looked at even where
// truncation toward zero would map it onto the shape.
TEST(TurnedMasks, PixelsBeyondTheOverlapBoundsAreNotWalked) {
  TestMask one(1, 1);
  one.Set(0, 0);
  TestMask beside(20, 20);
  beside.Set(6, 5);  // (1, 0) from the dot: turned back by 45 degrees, (0.71, 0.71), truncated (0, 0)
  TestMask under(20, 20);
  under.Set(5, 5);
  for (const float angle : {45.0f, 0.0f}) {
    EXPECT_EQ(TestMasksOverlapRotated(beside.bits(), one.bits(), 0, 0, 20, 20, 5, 5, 0, 0, 1, 1, angle, 0), 0)
        << angle;
    EXPECT_EQ(TestMasksOverlapRotated(under.bits(), one.bits(), 0, 0, 20, 20, 5, 5, 0, 0, 1, 1, angle, 0), 1)
        << angle;
  }
  // Three columns at half width cover 1.5 pixels: the bounds end at 0.5, so
  // only column 0 is walked, though column 1 maps to the shape's column 2.
  TestMask bar(3, 1);
  bar.Fill(0, 0, 3, 1);
  TestMask second(20, 1);
  second.Set(1, 0);
  TestMask first(20, 1);
  first.Set(0, 0);
  EXPECT_EQ(TestMasksOverlapTransformed(second.bits(), bar.bits(), 0, 0, 20, 1, 0, 0, 0, 0, 3, 1, 0.5f, 1, 0, 0), 0);
  EXPECT_EQ(TestMaskAgainstTransformedRect(second.bits(), 0, 0, 20, 1, 0, 0, 0, 0, 3, 1, 0.5f, 1, 0, 0), 0);
  EXPECT_EQ(TestMasksOverlapTransformed(first.bits(), bar.bits(), 0, 0, 20, 1, 0, 0, 0, 0, 3, 1, 0.5f, 1, 0, 0), 1);
  EXPECT_EQ(TestMaskAgainstTransformedRect(first.bits(), 0, 0, 20, 1, 0, 0, 0, 0, 3, 1, 0.5f, 1, 0, 0), 1);
}

TEST(TurnedMasks, AScaleOfZeroNeverHits) {
  TestMask a(8, 8);
  a.Fill(0, 0, 8, 8);
  for (const auto& [sx, sy] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{0.0f, 0.0f}}) {
    EXPECT_EQ(TestMasksOverlapScaled(a.bits(), a.bits(), 0, 0, 8, 8, 0, 0, 8, 8, sx, sy), 0);
    EXPECT_EQ(TestMasksOverlapTransformed(a.bits(), a.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, sx, sy, 30, 0), 0);
    EXPECT_EQ(TestMaskAgainstTransformedRect(a.bits(), 0, 0, 8, 8, 4, 4, 4, 4, 8, 8, sx, sy, 30, 0), 0);
    RECT r{0, 0, 8, 8};
    EXPECT_EQ(TestRectAgainstTransformedMask(&r, &a.header(), 0, 0, sx, sy, 0), 0);
    EXPECT_EQ(TestRectAgainstTransformedMask(&r, &a.header(), 0, 0, sx, sy, 30), 0);
  }
  // Nor does a scale or an angle that is no number, over the widest rectangle.
  const RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const float infinite = HUGE_VALF;
  for (const float angle : {0.0f, 30.0f}) {
    EXPECT_EQ(TestRectAgainstTransformedMask(&all, &a.header(), 0, 0, infinite, 1, angle), 0);
    EXPECT_EQ(TestRectAgainstTransformedMask(&all, &a.header(), 0, 0, 1, std::nanf(""), angle), 0);
  }
  EXPECT_EQ(TestRectAgainstTransformedMask(&all, &a.header(), 0, 0, 1, 1, infinite), 0);
}

// Rectangles against a bar 1 x 10 with its hot spot on its top pixel,
// placed at (100, 100).
struct RectOnBar {
  float angle, sx, sy;
  RECT rect;
  bool hit;
};

void ExpectRectsOnBar(std::initializer_list<RectOnBar> cases) {
  TestMask bar(1, 10);
  bar.Fill(0, 0, 1, 10);
  for (const RectOnBar& c : cases) {
    EXPECT_EQ(TestRectAgainstTransformedMask(&c.rect, &bar.header(), 100, 100, c.sx, c.sy, c.angle) != 0, c.hit)
        << c.angle << " degrees, scales " << c.sx << "," << c.sy << " at " << c.rect.left << "," << c.rect.top
        << " to " << c.rect.right << "," << c.rect.bottom;
  }
}

// Turned by a quarter turn the bar lies along +x on the screen at 90
// degrees, along -x at 270.
TEST(RectAgainstTurnedMask, FindsTheMaskWhereTheTurnPutsIt) {
  ExpectRectsOnBar({
      {0, 1, 1, {100, 104, 101, 106}, true},   {0, 1, 1, {101, 104, 103, 106}, false},
      {0, 2, 2, {100, 115, 101, 117}, true},   {0, 2, 2, {100, 121, 101, 123}, false},
      {90, 1, 1, {104, 100, 107, 101}, true},  {90, 1, 1, {93, 100, 97, 101}, false},
      {270, 1, 1, {93, 100, 97, 101}, true},   {270, 1, 1, {104, 100, 107, 101}, false},
      {90, 2, 2, {110, 100, 114, 101}, true},  {90, 2, 2, {122, 100, 126, 101}, false},
      {180, 1, 1, {100, 93, 101, 97}, true},   {180, 1, 1, {100, 104, 101, 107}, false},
  });
}

// Stretched on one axis only and turned by 90 degrees so that it lies along
// +x: with scales (1, 3) three times as long (its pixel (0, 5) at x + 15),
// with (3, 1) three times as thick (its pixel (0, 5) at y - 2 to y + 2). A
// rectangle reaches the bar only through its own pixels.
TEST(RectAgainstTurnedMask, UnequalScalesStretchTheMaskAlongItsOwnAxes) {
  ExpectRectsOnBar({
      {90, 1, 3, {115, 100, 116, 101}, true},  {90, 1, 3, {125, 100, 126, 101}, true},
      {90, 1, 3, {135, 100, 136, 101}, false}, {90, 1, 3, {115, 102, 116, 103}, false},
      {90, 1, 3, {115, 98, 116, 99}, false},   {90, 1, 3, {80, 100, 90, 101}, false},
      {90, 1, 3, {80, 95, 140, 105}, true},    {90, 1, 3, {115, 94, 116, 101}, true},
      {90, 3, 1, {105, 98, 106, 99}, true},    {90, 3, 1, {105, 102, 106, 103}, true},
      {90, 3, 1, {105, 96, 106, 97}, false},   {90, 3, 1, {105, 104, 106, 105}, false},
      {90, 3, 1, {115, 100, 116, 101}, false}, {90, 3, 1, {95, 100, 96, 101}, false},
      {90, 3, 1, {105, 88, 106, 98}, false},   {90, 3, 1, {90, 90, 120, 110}, true},
  });
}

// A rectangle covers the mask where one of its pixels does as a point:
// random masks, rectangles, angles and unequal scales against the
// reference, and every 1 x 1 rectangle agrees with the point test at its
// pixel.
TEST(RectAgainstTurnedMask, CoversTheMaskWhereOneOfItsPixelsDoes) {
  std::mt19937 random(1011);
  std::uniform_int_distribution<std::int32_t> place(-30, 25);
  std::uniform_int_distribution<std::int32_t> size(0, 25);
  int hits = 0;
  for (int round = 0; round < 3000; ++round) {
    const TestMask mask = RandomMask(random, 30, 30);
    const float angle = RandomAngle(random);
    const float sx = RandomScale(random);
    const float sy = RandomScale(random);
    const bool single = round % 3 == 0;
    const std::int32_t left = place(random), top = place(random);
    const RECT rect{left, top, left + (single ? 1 : size(random)), top + (single ? 1 : size(random))};
    const bool expected = ReferenceRectOnMask(mask, rect, 0, 0, sx, sy, angle);
    hits += expected;
    ASSERT_EQ(TestRectAgainstTransformedMask(&rect, &mask.header(), 0, 0, sx, sy, angle) != 0, expected)
        << "round " << round << ": angle " << angle << ", scales " << sx << "," << sy << ", rect " << rect.left << ","
        << rect.top << " to " << rect.right << "," << rect.bottom;
    if (single) {
      ASSERT_EQ(lib::TestPointInTransformedMask(mask.header(), sx, sy, angle, left, top), expected) << "round " << round;
    }
  }
  EXPECT_GT(hits, 300);
  EXPECT_LT(hits, 2700);
}

TEST(PointTests, MapThePointIntoTheObjectsFrame) {
  TestMask mask(10, 5, 3, 2);
  mask.Set(9, 4);
  mask.Set(0, 0);
  mask.Set(3, 4);
  const RECT whole{0, 0, 10, 5};
  const struct {
    float angle, sx, sy;
    std::int32_t dx, dy;
    bool inRect, onMask;
  } cases[] = {
      {0, 1, 1, 6, 2, true, true},      // pixel (9, 4)
      {0, 1, 1, -3, -2, true, true},    // pixel (0, 0)
      {0, 1, 1, 7, 2, false, false},    // x = 10: the right edge is outside
      {0, 2, 2, 12, 4, true, true},     // halved back to (6, 2) from the hot spot
      {0, 2, 2, 14, 4, false, false},
      {180, 1, 1, 0, -2, true, true},   // turned back onto (3, 4)
      {180, 1, 1, 0, 2, true, false},   // onto (3, 0)
      {180, 1, 1, 0, -3, false, false},
      {0, 0, 1, 0, 0, false, false},    // a zero scale holds nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees, " << c.dx << "," << c.dy);
    EXPECT_EQ(lib::TestPointInTransformedRect(whole, 3, 2, c.sx, c.sy, c.angle, c.dx, c.dy), c.inRect);
    EXPECT_EQ(lib::TestPointInTransformedMask(mask.header(), c.sx, c.sy, c.angle, c.dx, c.dy), c.onMask);
  }
  EXPECT_TRUE(lib::TestPointInMask(mask.header(), 6, 2));
  EXPECT_FALSE(lib::TestPointInMask(mask.header(), 7, 2));
}

}  // namespace
}  // namespace qvx::test
