// One-pixel lines walked and clipped on any surface, wider ones through
// GDI, and lines handed to display drivers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "driver_surface.h"
#include "palettes/shared_palette.h"
#include "qvx/errors.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// DrawLine is followed along its three routes. One-pixel lines are walked on memory surfaces and
// compared as character pictures, thicker ones need a surface with a device context, and a driver
// that draws lines itself gets the end points. Coordinates are given in handle space throughout,
// so the origin and clip rectangle must be set before drawing.
constexpr COLORREF32 kInk = 0x3060C0;

using Rows = std::vector<std::string>;

// Needs no library prototype, so plain TESTs can use it without the attached library.
cSurfaceHandle& MemoryTarget(cSurfaceHandle& target, std::int32_t depth, std::int32_t width, std::int32_t height) {
  target.SetSurfaceImplementation(NewMemorySurface(depth, width, height).release());
  return target;
}

TEST(Lines, WalkTheirPixelsFromTheFirstEndPoint) {
  struct Case {
    std::int32_t x1, y1, x2, y2;
    Rows picture;
  };
  // Both end points are drawn. From (0, 0) to (4, 2), y is 0.5 at x = 1 and goes to 1; coming from
  // (4, 2), the same tie goes to 0. A half thus falls towards the second end point.
  const Case cases[] = {
      {2, 1, 2, 1, {".....", "..a..", ".....", "....."}},
      {0, 0, 4, 2, {"a....", ".aa..", "...aa", "....."}},
      // From the other end the rounding falls the other way.
      {4, 2, 0, 0, {"aa...", "..aa.", "....a", "....."}},
      // Equal steps take the y-major loop.
      {0, 0, 2, 2, {"a....", ".a...", "..a..", "....."}},
      {1, 3, 2, 0, {"..a..", "..a..", ".a...", ".a..."}},
      {4, 3, 0, 3, {".....", ".....", ".....", "aaaaa"}},
  };
  for (const Case& c : cases) {
    cSurfaceHandle target;
    MemoryTarget(target, 32, 5, 4);
    EXPECT_EQ(target.DrawLine(c.x1, c.y1, c.x2, c.y2, 1, kInk), 1);
    EXPECT_EQ(Picture(target, 0, {kInk}), c.picture) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(Lines, AreClippedToTheClipRectangleInHandleCoordinates) {
  cSurfaceHandle target;
  MemoryTarget(target, 32, 6, 5);
  target.SetOrigin(10, 20);
  target.SetClipRect(11, 21, 4, 3);
  // The clip covers x 11 to 14 and y 21 to 23. This line follows y = x + 10, leaving (11, 21),
  // (12, 22) and (13, 23); the last is then covered by the horizontal line.
  EXPECT_EQ(target.DrawLine(0, 10, 30, 40, 1, kInk), 1);
  EXPECT_EQ(target.DrawLine(5, 23, 40, 23, 1, kInk), 1);
  EXPECT_EQ(Picture(target, 0, {kInk}, 10, 20), (Rows{"......", ".a....", "..a...", ".aaaa.", "......"}));
  // Wholly outside: nothing, and still success.
  EXPECT_EQ(target.DrawLine(0, 0, 30, 5, 1, kInk), 1);
  EXPECT_EQ(Picture(target, 0, {kInk}, 10, 20), (Rows{"......", ".a....", "..a...", ".aaaa.", "......"}));
}

TEST(Lines, EndPointsAtTheLimitsOfIntegersClipExactly) {
  cSurfaceHandle target;
  MemoryTarget(target, 32, 4, 4);
  // The distance between these ends is 2^32 - 1, too large for 32 bits, yet the visible part must
  // still be the exact diagonal.
  EXPECT_EQ(target.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, kInk), 1);
  EXPECT_EQ(target.DrawLine(INT_MAX, 0, INT_MIN, 0, 1, kInk), 1);
  EXPECT_EQ(target.DrawLine(3, INT_MIN, 3, INT_MAX, 1, kInk), 1);
  EXPECT_EQ(Picture(target, 0, {kInk}), (Rows{"aaaa", ".a.a", "..aa", "...a"}));
}

TEST(Lines, UseThePaletteIndexNearestTheColourAtEightBits) {
  cSurfaceHandle target;
  MemoryTarget(target, 8, 3, 1);
  cSurfaceImplementation& surface = *target.GetSurfaceImplementation();
  ASSERT_NE(surface.palette, nullptr);
  const std::int32_t index = lib::FindNearestPaletteEntry(surface.palette->entries, 256, kInk);
  // Untouched pixels hold 0, so an index of 0 would make drawn and blank pixels look the same.
  ASSERT_NE(index, 0);
  target.DrawLine(0, 0, 1, 0, 1, kInk);
  EXPECT_EQ(RawPixel(surface, 0, 0), static_cast<std::uint32_t>(index));
  EXPECT_EQ(RawPixel(surface, 1, 0), static_cast<std::uint32_t>(index));
  EXPECT_EQ(RawPixel(surface, 2, 0), 0u);
}

using WideLines = DrawingTest;

TEST_F(WideLines, GoThroughTheDeviceContext) {
  cSurfaceHandle memory;
  MemoryTarget(memory, 32, 8, 8);
  EXPECT_EQ(memory.DrawLine(0, 4, 7, 4, 3, kInk), 0);
  EXPECT_EQ(memory.GetLastError(), static_cast<std::uint32_t>(SurfaceErrorInvalid));

  cSurfaceHandle section;
  MakeSurface(section, kTypeDibSectionWithDC, 32, 12, 9);
  section.SetOrigin(-2, -2);
  // The clip ends after row 3, while the three-pixel line covers rows 2 to 4. Row 4 is still on
  // the surface, so its black comes from clipping.
  section.SetClipRect(-2, -2, 12, 6);
  EXPECT_NE(section.DrawLine(0, 3, 8, 3, 3, kInk), 0);
  EXPECT_EQ(PixelAt(section, 4, 3), kInk) << "on the line's axis";
  EXPECT_EQ(PixelAt(section, 4, 2), kInk) << "within its width";
  EXPECT_EQ(PixelAt(section, 4, 4), 0u) << "cut by the clip rectangle";
  EXPECT_EQ(PixelAt(section, 4, 0), 0u);
}

TEST(DriverLines, AreTheDriversInSurfaceCoordinates) {
  auto* driver = new DriverSurface(10, 10);
  cSurfaceHandle target;
  target.SetSurfaceImplementation(driver);
  target.SetOrigin(2, 3);
  // The 7 is DriverSurface's own answer, handed back unchanged. The origin is taken off both ends:
  // (5, 6) becomes (3, 3) and (7, 9) becomes (5, 6).
  EXPECT_EQ(target.DrawLine(5, 6, 7, 9, 1, kInk), 7);
  EXPECT_EQ(driver->line, (std::vector<std::int32_t>{3, 3, 5, 6, 1, static_cast<std::int32_t>(kInk)}));
}

}  // namespace
}  // namespace qvx::test
