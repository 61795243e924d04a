// The overlap of turned rectangles: apart, contained, aligned, crossing,
// and shapes whose boxes meet while they do not.
#include <gtest/gtest.h>

#include <random>

#include "qvx/collision.h"

namespace {

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(RotatedRects, ApartContainedAndAligned) {
  // The fields are the hot spot's position, the hot spot within the rectangle, width, height and
  // the angle in degrees. This one covers 0 to 100 on both axes.
  const TransformedRect a{0, 0, 0, 0, 100, 100, 0};
  RECT bounds{};
  POINT points[qvx::kMaxOverlapPoints];

  const TransformedRect distant{150, 50, 2, 2, 5, 5, 30};
  EXPECT_EQ(IntersectRotatedRectWithRect(&bounds, points, &a, &distant), 0);

  // Inside A: its box and the box's corners.
  const TransformedRect inside{50, 50, 2, 2, 5, 5, 30};
  ASSERT_EQ(IntersectRotatedRectWithRect(&bounds, points, &a, &inside), 4);
  // The exact rounding is left open, so the bounds are held between two boxes. The corner farthest
  // from the hot spot is 4.24 away, so right and bottom cannot pass 54.24.
  EXPECT_TRUE(Contains(RECT{46, 46, 55, 55}, bounds)) << bounds.left << "," << bounds.top;
  EXPECT_TRUE(Contains(bounds, RECT{48, 48, 53, 53}));
  EXPECT_EQ(points[0].x, bounds.left);
  EXPECT_EQ(points[2].y, bounds.bottom);

  // Unturned and over A's right edge: the common rectangle.
  const TransformedRect edge{98, 20, 0, 0, 5, 3, 0};
  ASSERT_EQ(IntersectRotatedRectWithRect(&bounds, points, &a, &edge), 4);
  EXPECT_EQ(bounds.left, 98);
  EXPECT_EQ(bounds.top, 20);
  EXPECT_EQ(bounds.right, 100);
  EXPECT_EQ(bounds.bottom, 23);

  const TransformedRect empty{50, 50, 0, 0, 0, 5, 30};
  EXPECT_EQ(IntersectRotatedRectWithRect(&bounds, points, &a, &empty), 0);
}

TEST(RotatedRects, ACrossingGivesItsOutline) {
  // A square turned 45 degrees about its centre, on A's bottom-right corner.
  const TransformedRect a{0, 0, 0, 0, 20, 20, 0};
  const TransformedRect diamond{20, 20, 5, 5, 11, 11, 45};
  RECT bounds{};
  POINT points[qvx::kMaxOverlapPoints];
  const std::int32_t count = IntersectRotatedRectWithRect(&bounds, points, &a, &diamond);
  ASSERT_GE(count, 3);
  // The turned square reaches at most 11 * 0.7071 = 7.78 left of or above (20, 20), so its edge is
  // no lower than 12.22; the 21 leaves one pixel for rounding past A's edge at 20.
  EXPECT_TRUE(Contains(RECT{12, 12, 21, 21}, bounds)) << bounds.left << "," << bounds.top << " " << bounds.right;
  EXPECT_LT(bounds.left, 20);
  for (std::int32_t i = 0; i < count; ++i) {
    EXPECT_TRUE(points[i].x >= bounds.left && points[i].x < bounds.right) << i;
  }
}

TEST(RotatedRects, BoxesThatMeetDoNotMakeShapesThatMeet) {
  RECT bounds{};
  POINT points[qvx::kMaxOverlapPoints];
  // Two thin bars turned 45 degrees, side by side 10 pixels apart across
  // their length: their boxes overlap almost wholly.
  const TransformedRect bar{0, 0, 0, 0, 100, 4, 45};
  const TransformedRect beside{7.0710678, 7.0710678, 0, 0, 100, 4, 45};
  EXPECT_EQ(IntersectRotatedRects(&bounds, points, &bar, &beside), 0);
  // Nearly parallel and still apart, and crossing at a right angle.
  const TransformedRect splayed{14.142, 14.142, 0, 0, 60, 4, 50};
  EXPECT_EQ(IntersectRotatedRects(&bounds, points, &bar, &splayed), 0);
  const TransformedRect across{20, -50, 0, 0, 60, 4, -45};
  EXPECT_GT(IntersectRotatedRects(&bounds, points, &bar, &across), 0);
  // An axis-aligned square and a bar along x + y = 24 past its corner.
  const TransformedRect square{0, 0, 0, 0, 10, 10, 0};
  // The corner (10, 10) is 4 / 1.414 = 2.8 from the bar's middle line, more than its half
  // thickness of 1. Moved to (8, 8) the bar runs through the square.
  const TransformedRect diagonal{12, 12, 10, 1, 21, 2, 45};
  EXPECT_EQ(IntersectRotatedRectWithRect(&bounds, points, &square, &diagonal), 0);
  const TransformedRect closer{8, 8, 10, 1, 21, 2, 45};
  EXPECT_GT(IntersectRotatedRectWithRect(&bounds, points, &square, &closer), 0);
}

TEST(RotatedRects, NeverWritesMoreThanSixteenPoints) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> position(-15, 15);
  std::uniform_real_distribution<double> size(0.5, 30);
  const double kAngles[] = {0, 1e-9, 90, 45, 180, 270, 0.5};
  for (int round = 0; round < 5000; ++round) {
    const bool integral = round % 2 == 0;
    // Every other round truncates its values to whole numbers, which makes edges and corners
    // coincide more often and can give sizes of 0.
    auto value = [&](double v) { return integral ? static_cast<double>(static_cast<int>(v)) : v; };
    const TransformedRect a{value(position(random)), value(position(random)), value(size(random) / 3),
                            value(size(random) / 3), value(size(random)), value(size(random)),
                            kAngles[round % std::size(kAngles)]};
    // The second index moves on every 7 rounds, so 49 rounds in a row meet each pair of angles
    // once.
    const TransformedRect b{value(position(random)), value(position(random)), value(size(random) / 3),
                            value(size(random) / 3), value(size(random)), value(size(random)),
                            kAngles[(round / 7) % std::size(kAngles)]};
    // Eight entries past the limit hold a mark far outside the shapes' reach; a point written
    // there would replace it.
    POINT points[qvx::kMaxOverlapPoints + 8];
    for (POINT& p : points) p = {-12345, -12345};
    RECT bounds{};
    const std::int32_t count = IntersectRotatedRects(&bounds, points, &a, &b);
    ASSERT_GE(count, 0);
    ASSERT_LE(count, qvx::kMaxOverlapPoints);
    for (std::size_t i = qvx::kMaxOverlapPoints; i < std::size(points); ++i) ASSERT_EQ(points[i].x, -12345) << round;
    if (count > 0) {
      ASSERT_TRUE(bounds.left < bounds.right && bounds.top < bounds.bottom) << round;
    }
  }
  const TransformedRect a{0, 0, 0, 0, 10, 10, 0};
  // Both outputs may be null and the count still comes back; a null rectangle gives 0.
  EXPECT_EQ(IntersectRotatedRects(nullptr, nullptr, &a, &a), 4);
  EXPECT_EQ(IntersectRotatedRects(nullptr, nullptr, &a, nullptr), 0);
}

}  // namespace
