// The collision tests as the program imports them: plain C functions by
// ordinal, with the mask record read in place.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/collision.h"

namespace {

TEST(CollisionExports, MaskTestsAnswerThroughTheLibrary) {
  // A 17 x 2 mask (4-byte rows) with its last pixel set, hot spot (16, 1).
  std::vector<std::uint8_t> block(44 + 2 * 4);
  auto* mask = reinterpret_cast<CollisionMask*>(block.data());
  *mask = {44, 17, 2, 4, 16, 1, {}};
  block[44 + 4 + 2] = 0x01;
  const std::uint8_t* bits = mask->Bits();
  EXPECT_EQ(TestMaskBit(bits, 16, 1, 17, 2), 1);
  EXPECT_EQ(TestMaskRect(bits, 17, 2, 0, 0, 16, 2), 0);
  EXPECT_EQ(TestMasksOverlap(bits, bits, 0, 0, 17, 2, 0, 0, 17, 2), 1);
  EXPECT_EQ(TestMasksOverlapRotated(bits, bits, 0, 0, 17, 2, 16, 1, 16, 1, 17, 2, 90.0f, 0), 1);
  EXPECT_EQ(TestMasksOverlapScaled(bits, bits, 0, 0, 17, 2, 0, 0, 17, 2, 0.0f, 1.0f), 0);
  EXPECT_EQ(TestMasksOverlapTransformed(bits, bits, 0, 0, 17, 2, 16, 1, 16, 1, 17, 2, 2.0f, 2.0f, 0.0f, 0), 1);
  EXPECT_EQ(TestMaskAgainstTransformedRect(bits, 0, 0, 17, 2, 40, 40, 0, 0, 3, 3, 1.0f, 1.0f, 45.0f, 0), 0);
  const RECT onIt{100, 100, 101, 101};
  EXPECT_EQ(TestRectAgainstTransformedMask(&onIt, mask, 100, 100, 1.0f, 1.0f, 0.0f), 1);
  const TransformedRect a{0, 0, 0, 0, 10, 10, 0}, b{5, 5, 0, 0, 10, 10, 30};
  RECT bounds{};
  POINT points[qvx::kMaxOverlapPoints];
  EXPECT_GT(IntersectRotatedRects(&bounds, points, &a, &b), 0);
  EXPECT_GT(IntersectRotatedRectWithRect(&bounds, points, &a, &b), 0);
}

}  // namespace
