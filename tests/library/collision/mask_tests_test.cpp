// The unturned mask tests against the per-pixel answer, over random masks
// and positions (fixed seed), and their edges.
#include <gtest/gtest.h>

#include <random>

#include "library/collision/mask_reference.h"
#include "qvx/collision.h"

namespace qvx::test {
namespace {

// A row of 17 pixels takes 4 bytes, so pixel 16 is the lowest bit of the third byte. Column 17
// still falls inside the row's padding, and row 3 lies past the end of the block: both must be
// refused by the width and height, not by the bytes found there.
TEST(MaskBit, ReadsInsideTheMaskOnly) {
  TestMask mask(17, 3);
  mask.Set(16, 2);
  mask.Set(0, 0);
  const struct {
    std::int32_t x, y;
    bool set;
  } cases[] = {{16, 2, true}, {0, 0, true}, {1, 0, false}, {17, 2, false}, {16, 3, false}, {-1, 0, false},
               {0, -1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TestMaskBit(mask.bits(), c.x, c.y, 17, 3), c.set) << c.x << "," << c.y;
  }
  EXPECT_EQ(TestMaskBit(nullptr, 0, 0, 17, 3), 0);
}

TEST(MaskRect, CutsTheRectangleToTheMask) {
  TestMask mask(40, 10);
  mask.Set(0, 0);
  mask.Set(39, 9);
  mask.Set(20, 5);
  const struct {
    std::int32_t x, y, w, h;
    bool hit;
  } cases[] = {
      {-5, -5, 6, 6, true},     // a negative corner shortens the size
      {-5, -5, 5, 5, false},    // ... to nothing
      {39, 9, 100, 100, true},  // a size past the mask is cut
      {21, 0, 18, 10, false},   // between the pixels
      {20, 5, 1, 1, true},      {20, 5, 0, 1, false}, {40, 0, 5, 10, false}, {1, 1, 38, 3, false},
      {-2147483646, 0, 2147483647, 10, true},  // ends past column 0
      {2147483640, 0, 100, 10, false},         // a sum beyond 32 bits does not wrap
  };
  // From -5, a size of 6 covers columns -5 to 0 and reaches the pixel at (0, 0), while a size of 5
  // stops at -1. The far left case ends at -2147483646 + 2147483647 = 1, exclusive, so it just
  // takes in column 0.
  for (const auto& c : cases) {
    EXPECT_EQ(TestMaskRect(mask.bits(), 40, 10, c.x, c.y, c.w, c.h), c.hit) << c.x << "," << c.y << " " << c.w
                                                                            << "x" << c.h;
  }
}

TEST(MaskRect, AgreesWithEveryPixelOfRandomRectangles) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::int32_t> position(-20, 140);
  std::uniform_int_distribution<std::int32_t> size(0, 90);
  for (int round = 0; round < 2000; ++round) {
    const TestMask mask = RandomMask(random, 130, 12);
    // Rows run from -2 to 17 against masks at most 12 high, and sizes may be 0, so rectangles that
    // miss, are cut or are empty all come up.
    const std::int32_t x = position(random), y = position(random) / 8, w = size(random), h = size(random) / 6;
    ASSERT_EQ(TestMaskRect(mask.bits(), mask.width(), mask.height(), x, y, w, h) != 0, ReferenceRect(mask, x, y, w, h))
        << "round " << round;
  }
}

TEST(MasksOverlap, AgreesWithEveryPixelAndIsSymmetric) {
  std::mt19937 random(5);
  std::uniform_int_distribution<std::int32_t> offset(-140, 140);
  int hits = 0;
  for (int round = 0; round < 3000; ++round) {
    const TestMask a = RandomMask(random, 150, 20);
    const TestMask b = RandomMask(random, 150, 20);
    // Offsets of up to 140 either way put the masks as much as 280 columns apart, more than the
    // greatest width of 150, so complete misses are among the rounds.
    const std::int32_t xA = offset(random), yA = offset(random) / 6, xB = offset(random), yB = offset(random) / 6;
    const bool expected = ReferenceOverlap(a, xA, yA, b, xB, yB);
    hits += expected;
    ASSERT_EQ(TestMasksOverlap(a.bits(), b.bits(), xA, yA, a.width(), a.height(), xB, yB, b.width(), b.height()) != 0,
              expected)
        << "round " << round;
    // Swapping the masks together with their positions must not change the answer, so the same
    // expected value serves for both calls.
    ASSERT_EQ(TestMasksOverlap(b.bits(), a.bits(), xB, yB, b.width(), b.height(), xA, yA, a.width(), a.height()) != 0,
              expected)
        << "round " << round << " swapped";
  }
  // Hits must make up between 5 and 95 percent of the 3000 rounds. Otherwise a function that gave
  // one constant answer could agree with nearly all of them.
  EXPECT_GT(hits, 150);
  EXPECT_LT(hits, 2850);
}

TEST(MasksOverlap, EmptyMasksNeverOverlap) {
  TestMask a(8, 8);
  a.Fill(0, 0, 8, 8);
  // The full masks do overlap here, so the zeros below come from the zero width, the zero height
  // and the null bits alone.
  EXPECT_EQ(TestMasksOverlap(a.bits(), a.bits(), 0, 0, 8, 8, 0, 0, 8, 8), 1);
  EXPECT_EQ(TestMasksOverlap(a.bits(), a.bits(), 0, 0, 0, 8, 0, 0, 8, 8), 0);
  EXPECT_EQ(TestMasksOverlap(a.bits(), a.bits(), 0, 0, 8, 8, 0, 0, 8, 0), 0);
  EXPECT_EQ(TestMasksOverlap(a.bits(), nullptr, 0, 0, 8, 8, 0, 0, 8, 8), 0);
}

}  // namespace
}  // namespace qvx::test
