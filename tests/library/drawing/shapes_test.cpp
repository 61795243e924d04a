// Ellipses, rectangles and polygons: solid and GDI forms, and the forms
// painted by fill objects and composed onto surfaces of 16 and 32 bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "palettes/log_palette.h"
#include "qvx/errors.h"
#include "qvx/fills.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Colours that 15- and 16-bit pixels keep exactly.
constexpr COLORREF32 kBackground = 0x402000;
// A COLORREF keeps red in its lowest byte. 0xF8 has its low three bits clear, so cutting the
// channel to five bits and shifting it back gives the same value, and exact comparisons hold at 15
// and 16 bits.
constexpr COLORREF32 kRed = 0x0000F8;
constexpr COLORREF32 kGreen = 0x00F800;

using Rows = std::vector<std::string>;

TEST(SolidRectangles, FillTheInteriorThenTheFourBands) {
  cSurfaceHandle target;
  target.SetSurfaceImplementation(NewMemorySurface(32, 8, 6).release());
  target.SetOrigin(1, 1);
  // The right and bottom edges are not part of the box: (1, 1) to (8, 6) gives 8 - 1 = 7 columns
  // and 6 - 1 = 5 rows. The outline of 2 takes two pixels from each side, which leaves 3 by 1 for
  // the interior.
  EXPECT_EQ(target.DrawRectangleSimple(8, 6, 1, 1, kRed, 2, kGreen, 1), 1) << "corners in any order";
  // Letters follow the order of the colour list, so 'a' is the green outline and 'b' the red
  // interior, while '.' stands for the background 0. The picture starts at the origin (1, 1), so
  // the box begins in its first column.
  EXPECT_EQ(Picture(target, 0, {kGreen, kRed}, 1, 1), (Rows{"aaaaaaa.",
                                                           "aaaaaaa.",
                                                           "aabbbaa.",
                                                           "aaaaaaa.",
                                                           "aaaaaaa.",
                                                           "........"}));
  target.Fill(0);
  EXPECT_EQ(target.DrawRectangle(1, 1, 4, 4, 1, kGreen), 1);
  // This box would start at x = 5, the fifth column of the picture below, so its dots there show
  // that the refused call painted nothing.
  EXPECT_EQ(target.DrawRectangle(5, 1, 8, 4, 0, kGreen), 0) << "nothing for a thickness of 0";
  EXPECT_EQ(Picture(target, 0, {kGreen}, 1, 1), (Rows{"aaa.....", "a.a.....", "aaa.....", "........",
                                                     "........", "........"}));
}

using EmptyHandles = DrawingTest;

// A handle that was never given a surface has to answer calls instead of failing on them. The
// fills and points passed here are valid, so the 0 results come from the missing surface and not
// from a bad argument.
TEST_F(EmptyHandles, DrawNothingAndReportWhatCouldNotBeDrawn) {
  cSurfaceHandle empty;
  CFillFlat fill(kRed);
  const POINT triangle[] = {{0, 0}, {7, 0}, {0, 7}};
  const DrawPolygonExArguments polygon{triangle, 3, &fill, 1, &fill, 0, 0, 0, 0, 1};
  std::int32_t box[4] = {};
  // Thickness decides the answer here: a one-pixel line that clips away entirely still counts as
  // drawn and gives 1, while the same line at thickness 2 gives 0.
  EXPECT_EQ(empty.DrawLine(0, 0, 5, 5, 1, kRed), 1) << "a line outside the (empty) clip rectangle";
  EXPECT_EQ(empty.DrawLine(0, 0, 5, 5, 2, kRed), 0);
  EXPECT_EQ(empty.DrawEllipseGdi(0, 0, 5, 5, kRed, 1, kRed, 1), 0);
  EXPECT_EQ(empty.DrawPolygonGdi(triangle, 3, kRed, 1, kRed, 1), 0);
  EXPECT_EQ(empty.GetLastError(), static_cast<std::uint32_t>(SurfaceErrorInvalid));
  EXPECT_EQ(empty.DrawEllipseEx(0, 0, 5, 5, &fill, 1, &fill, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(empty.DrawRectangleEx(0, 0, 5, 5, &fill, 0, nullptr, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(empty.DrawPolygonEx(&polygon), 0);
  EXPECT_EQ(empty.DrawLineEx(0, 0, 5, 5, 1, &fill, 0, 0, 0, 0), 0);
  EXPECT_EQ(empty.FloodFill(0, 0, &box[0], &box[1], &box[2], &box[3], kRed, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(empty.FillRectWithFill(0, 0, 5, 5, &fill), 0);
  EXPECT_FALSE(empty.IsValid());
}

using GdiShapes = DrawingTest;

// The solid rectangle test draws on this same kind of memory surface, so the refusals here belong
// to the forms that go through GDI. They answer 0 and leave SurfaceErrorInvalid as the last error.
TEST_F(GdiShapes, NeedADeviceContext) {
  cSurfaceHandle memory;
  memory.SetSurfaceImplementation(NewMemorySurface(32, 8, 8).release());
  const POINT triangle[] = {{0, 0}, {7, 0}, {0, 7}};
  EXPECT_EQ(memory.DrawEllipseGdi(0, 0, 8, 8, kRed, 1, kGreen, 1), 0);
  EXPECT_EQ(memory.GetLastError(), static_cast<std::uint32_t>(SurfaceErrorInvalid));
  memory.Clear();
  EXPECT_EQ(memory.DrawPolygon(triangle, 3, 1, kGreen), 0);
  EXPECT_EQ(memory.GetLastError(), static_cast<std::uint32_t>(SurfaceErrorInvalid));
}

TEST_F(GdiShapes, DrawWithPenAndBrushInsideTheBox) {
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSectionWithDC, 32, 24, 24, kBackground);
  target.SetOrigin(2, 2);
  // The corners are swapped on purpose. The box runs from 2 up to but not including 22, so row 21
  // is its last row and row 22 must keep the background, even with a pen 3 pixels wide.
  ASSERT_NE(target.DrawEllipseGdi(22, 22, 2, 2, kRed, 3, kGreen, 1), 0);
  EXPECT_EQ(PixelAt(target, 12, 12), kRed) << "the brush inside";
  EXPECT_EQ(PixelAt(target, 12, 2), kGreen) << "the pen on the box's top edge";
  EXPECT_EQ(PixelAt(target, 12, 21), kGreen) << "and on its bottom edge, inside the box";
  EXPECT_EQ(PixelAt(target, 12, 22), kBackground);
  EXPECT_EQ(PixelAt(target, 3, 3), kBackground) << "the box's corner";

  target.Fill(kBackground);
  EXPECT_EQ(target.DrawEllipse(2, 2, 22, 22, 0, kGreen), 0);
  const POINT square[] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
  // The four points are joined back to the first. (8, 4) lies on the top edge and (8, 8) is the
  // centre, which stays background because this form takes one colour for the outline and none for
  // the inside.
  ASSERT_NE(target.DrawPolygon(square, 4, 1, kGreen), 0);
  EXPECT_EQ(PixelAt(target, 8, 4), kGreen);
  EXPECT_EQ(PixelAt(target, 8, 8), kBackground) << "not filled";
  EXPECT_EQ(target.DrawPolygon(square, 4, 0, kGreen), 0);
}

// Runs each of its tests once per depth in the list below the class. SetUp makes a fresh target
// for every run, so nothing drawn by one test is seen by the next.
class ComposedShapes : public DrawingTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  void SetUp() override {
    MakeSurface(target, kTypeDibSection, GetParam(), 32, 24, kBackground);
  }
  // The picture of a target on which nothing was drawn. Its 32 columns and 24 rows must match the
  // size passed to MakeSurface in SetUp.
  Rows Blank() const { return Rows(24, std::string(32, '.')); }

  cSurfaceHandle target;
  CFillFlat redFill{kRed};
  CFillFlat greenFill{kGreen};
};

TEST_P(ComposedShapes, RectangleInteriorIsTheFillItself) {
  target.SetOrigin(-1, -1);
  // With the origin at (-1, -1) the picture starts one pixel earlier, so x = 2 shows up in column
  // 3 and y = 1 in row 2. The rectangle then fills 6 - 2 = 4 columns and rows 2 to 4.
  EXPECT_EQ(target.FillRectangleWithFill(2, 1, 6, 4, &redFill, 0, 0, 0, 0), 1);
  const Rows picture = Picture(target, kBackground, {kRed}, -1, -1);
  EXPECT_EQ(picture[1].substr(0, 8), "........");
  EXPECT_EQ(picture[2].substr(0, 8), "...aaaa.");
  EXPECT_EQ(picture[4].substr(0, 8), "...aaaa.");
  EXPECT_EQ(picture[5].substr(0, 8), "........");
  EXPECT_EQ(target.FillRectangleWithFill(2, 1, 6, 4, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(target.FillRectangle(2, 1, 6, 4, 0, &redFill, 0, 0, 0, 0), 0);
}

TEST_P(ComposedShapes, OutlineAndInteriorTakeTheirOwnFills) {
  // The fill before the thickness paints the interior and the fill after it the outline. The
  // 2-pixel outline lies inside the box, so (2, 8) is outline, and row 14 is already outside.
  ASSERT_EQ(target.DrawRectangleEx(2, 2, 14, 14, &greenFill, 2, &redFill, 0, 0, 0, 0, 1), 1);
  EXPECT_EQ(PixelAt(target, 8, 2), kRed) << "outline";
  EXPECT_EQ(PixelAt(target, 2, 8), kRed);
  EXPECT_EQ(PixelAt(target, 8, 8), kGreen) << "interior";
  EXPECT_EQ(PixelAt(target, 8, 14), kBackground);
  ASSERT_EQ(target.DrawEllipseEx(16, 2, 30, 16, &greenFill, 3, &redFill, 0, 0, 0, 0, 1), 1);
  EXPECT_EQ(PixelAt(target, 23, 2), kRed) << "outline";
  EXPECT_EQ(PixelAt(target, 23, 9), kGreen) << "interior";
  EXPECT_EQ(PixelAt(target, 16, 2), kBackground) << "the box's corner";
  // This draws over the ellipse above, whose top pixel at (23, 2) was red, so green there shows
  // that the outline was painted anew.
  ASSERT_EQ(target.FillEllipse(16, 2, 30, 16, 1, &greenFill, 0, 0, 0, 0), 1);
  EXPECT_EQ(PixelAt(target, 23, 2), kGreen) << "a new outline";
  EXPECT_EQ(PixelAt(target, 23, 9), kGreen) << "the interior as it was";
}

TEST_P(ComposedShapes, DrawNothingOutsideTheClipRectangle) {
  target.SetClipRect(0, 0, 16, 24);
  // The clip rectangle ends at x = 16 and these boxes start at x = 20, so no pixel is left to
  // compose and both calls give 0. The third call lies inside the clip but has no fill.
  EXPECT_EQ(target.DrawEllipseEx(20, 2, 30, 10, &redFill, 1, &redFill, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(target.DrawRectangleEx(20, 2, 30, 10, &redFill, 0, nullptr, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(target.FillEllipseWithFill(2, 2, 10, 10, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(Picture(target, kBackground, {}), Blank());
}

TEST_P(ComposedShapes, ClippedPartsShowWhatTheWholeShapeShows) {
  // A gradient over the ellipse's whole box, eleven bands of two rows: the
  // part that the clip rectangle keeps has the colours of the same part
  // drawn unclipped.
  CFillDir gradient(0x000010, 0x00001B, 1, 0, 0);
  cSurfaceHandle whole;
  MakeSurface(whole, kTypeDibSection, GetParam(), 32, 24, kBackground);
  ASSERT_EQ(whole.DrawEllipseEx(1, 1, 31, 23, &gradient, 2, &greenFill, 0, 0, 0, 0, 1), 1);
  // The last two arguments are a width and a height: 10 + 22 = 32 and 8 + 16 = 24 reach the
  // surface's edges. That is why the loop below tests just the left and top limits.
  target.SetClipRect(10, 8, 22, 16);
  // The clipped part begins 7 rows below the ellipse's top, inside the fourth band. The gradient
  // must therefore be aligned to the whole box; starting again at the first kept row would give
  // other colours than the unclipped drawing.
  ASSERT_EQ(target.DrawEllipseEx(1, 1, 31, 23, &gradient, 2, &greenFill, 0, 0, 0, 0, 1), 1);
  EXPECT_EQ(gradient.originY, 0) << "the fill's origin is its own again";
  for (std::int32_t y = 0; y < 24; ++y) {
    for (std::int32_t x = 0; x < 32; ++x) {
      const bool kept = x >= 10 && y >= 8;
      ASSERT_EQ(PixelAt(target, x, y), kept ? PixelAt(whole, x, y) : kBackground) << x << "," << y;
    }
  }
  // Rows 12 and 20 are 11 and 19 rows below the top, in bands 5 and 9 counted from 0. Their reds
  // lie on either side of 0x18, where a five-bit channel changes its value, so they differ at 15
  // bits too.
  EXPECT_NE(PixelAt(target, 16, 12), PixelAt(target, 16, 20)) << "a gradient";
}

TEST_P(ComposedShapes, PolygonsAndLinesComposeTheirBox) {
  // The slanted side runs along x + y = 22. (5, 5) is inside it, while (18, 18) is in the
  // triangle's box but beyond that side, so it shows that the box was masked.
  const POINT triangle[] = {{2, 2}, {20, 2}, {2, 20}};
  ASSERT_EQ(target.FillPolygonWithFill(triangle, 3, &redFill, 0, 0, 0, 0), 1);
  EXPECT_EQ(PixelAt(target, 5, 5), kRed);
  EXPECT_EQ(PixelAt(target, 18, 18), kBackground);
  const DrawPolygonExArguments outlined{triangle, 3, &redFill, 2, &greenFill, 0, 0, 0, 0, 1};
  ASSERT_EQ(target.DrawPolygonEx(&outlined), 1);
  EXPECT_EQ(PixelAt(target, 10, 2), kGreen);
  EXPECT_EQ(PixelAt(target, 6, 6), kRed);

  // A one-pixel line takes the pixels DrawLine takes.
  cSurfaceHandle plain;
  MakeSurface(plain, kTypeDibSection, GetParam(), 32, 24, kBackground);
  plain.DrawLine(3, 21, 29, 9, 1, kGreen);
  target.Fill(kBackground);
  ASSERT_EQ(target.DrawLineEx(3, 21, 29, 9, 1, &greenFill, 0, 0, 0, 0), 1);
  EXPECT_EQ(Picture(target, kBackground, {kGreen}), Picture(plain, kBackground, {kGreen}));
  EXPECT_EQ(target.DrawLineEx(3, 21, 29, 9, 1, nullptr, 0, 0, 0, 0), 0);
  // Wider lines are drawn with a GDI pen in the mask.
  target.Fill(kBackground);
  // Three pixels centred on y = 12 cover rows 11 to 13, so row 15 stays clear.
  ASSERT_EQ(target.DrawLineEx(4, 12, 28, 12, 3, &redFill, 0, 0, 0, 0), 1);
  EXPECT_EQ(PixelAt(target, 16, 11), kRed);
  EXPECT_EQ(PixelAt(target, 16, 13), kRed);
  EXPECT_EQ(PixelAt(target, 16, 15), kBackground);
}

TEST_P(ComposedShapes, ComposeWithTheCallersInkEffect) {
  // Ink 9 adds the shape's colours to the surface's.
  const COLORREF32 sum = kBackground + kRed;
  // The background has no red and kRed has nothing else, so the sum is 0x4020F8 and no channel
  // overflows. The rectangle and the ellipse below are both tried because one is the plain fill
  // and the other goes through a mask.
  ASSERT_EQ(target.FillRectangleWithFill(0, 0, 4, 4, &redFill, 0, 0, 9, 0), 1);
  EXPECT_EQ(PixelAt(target, 1, 1), sum);
  ASSERT_EQ(target.FillEllipseWithFill(8, 0, 24, 16, &redFill, 0, 0, 9, 0), 1);
  EXPECT_EQ(PixelAt(target, 16, 8), sum);
  EXPECT_EQ(PixelAt(target, 16, 20), kBackground);
}

// 8-bit targets compose through their palette's nearest colours (below).
INSTANTIATE_TEST_SUITE_P(Depths, ComposedShapes, ::testing::Values(15, 16, 24, 32));

using IndexedShapes = DrawingTest;

TEST_F(IndexedShapes, ComposeInTheTargetsOwnPalette) {
  // Greys, and one colour of its own at index 77: the temporaries must work
  // in this palette for the shape to land on that index.
  lib::LogPaletteOf<256> log{lib::kPaletteVersion, 256, {}};
  for (int i = 0; i < 256; ++i) {
    const auto grey = static_cast<BYTE>(i);
    log.entries[i] = PALETTEENTRY{grey, grey, grey, 0};
  }
  log.entries[77] = PALETTEENTRY{10, 200, 30, 0};
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSection, 8, 16, 16);
  ASSERT_EQ(target.SetPaletteFromLogPalette(log.AsLogPalette(), 0), 1);
  target.Fill(0);
  // Red 0x0A, green 0xC8 and blue 0x1E are the 10, 200, 30 of entry 77.
  CFillFlat fill(0x1EC80A);
  ASSERT_EQ(target.FillEllipseWithFill(0, 0, 16, 16, &fill, 0, 0, 0, 0), 1);
  // The ellipse leaves the corner pixels alone, so index 77 at (1, 1) can come from this rectangle
  // and not from the call before.
  ASSERT_EQ(target.FillRectangleWithFill(0, 0, 2, 2, &fill, 0, 0, 0, 0), 1);
  const cSurfaceImplementation& pixels = *target.GetSurfaceImplementation();
  // The stored index is read, not its colour, so landing on some other entry that merely looks
  // close would fail.
  EXPECT_EQ(RawPixel(pixels, 8, 8), 77u) << "through the mask";
  EXPECT_EQ(RawPixel(pixels, 1, 1), 77u) << "the fill surface itself";
  EXPECT_EQ(RawPixel(pixels, 15, 0), 0u);
}

}  // namespace
}  // namespace qvx::test
