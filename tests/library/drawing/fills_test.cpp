// The fill objects painting memory and DIB-section surfaces, and handing
// gradients to display drivers.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "driver_surface.h"
#include "qvx/fills.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Each test paints a small surface through a fill object, reads pixels back with PixelAt and
// compares them with colours worked out by hand or by a simple model. Flat and mosaic fills run on
// memory surfaces. Gradients are refused there, so they run on DIB sections, or on a DriverSurface
// that records the call it gets. Rectangles are in handle coordinates with right and bottom edges
// exclusive. The last argument of the fill calls turns the avoid-black rule on or off.
constexpr COLORREF32 kWhite = 0xFFFFFF;

// Red sits in the low byte, so Rgb(8, 0, 0) is 8. Channels are not masked: a value above 255 would
// run into the next channel.
COLORREF32 Rgb(int red, int green, int blue) { return static_cast<COLORREF32>(red | green << 8 | blue << 16); }

using Fills = DrawingTest;

// Each of the first three columns takes a different route to black: replaced by the constructor,
// stored and painted as it is, stored but replaced while painting. The fourth stays white because
// the right edge is exclusive.
TEST_F(Fills, FlatFillKeepsBlackOffTheSurfaceOnlyWhereAsked) {
  cSurfaceHandle target;
  target.SetSurfaceImplementation(NewMemorySurface(32, 4, 1).release());
  target.Fill(kWhite);
  CFillFlat fill(0);
  EXPECT_EQ(fill.colour, kNearBlack) << "the constructor turns black into (8, 0, 0)";
  EXPECT_EQ(fill.FillRect(&target, 0, 0, 1, 1, 0), 1);
  fill.SetColor(0);
  EXPECT_EQ(fill.colour, 0u) << "the setter stores black";
  fill.FillRect(&target, 1, 0, 2, 1, 0);
  fill.FillRect(&target, 2, 0, 3, 1, 1);
  EXPECT_EQ(PixelAt(target, 0, 0), Rgb(8, 0, 0));
  EXPECT_EQ(PixelAt(target, 1, 0), 0u);
  EXPECT_EQ(PixelAt(target, 2, 0), Rgb(8, 0, 0));
  EXPECT_EQ(PixelAt(target, 3, 0), kWhite);

  COLORREF32 colour = 0;
  EXPECT_EQ(AvoidBlackColor(&colour), &colour);
  EXPECT_EQ(colour, kNearBlack);
  // The three colour channels are zero here but the top byte is not, so this pins that the whole
  // 32-bit value is compared with 0.
  colour = 0x01000000;
  AvoidBlackColor(&colour);
  EXPECT_EQ(colour, 0x01000000u) << "only a colour of 0 is black";
}

TEST_F(Fills, GradientBandsAreTruncatedRunningColours) {
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSection, 32, 8, 100, kWhite);
  // 200 bands over 100 rows: the odd bands show, one row each.
  CFillDir vertical(Rgb(10, 0, 0), Rgb(100, 200, 50), 1, 0, 0);
  // The 200 bands match green's change, the largest of the three. Row y shows band 2y + 1, so row
  // 50 shows band 101: red 10 + 101 * 0.45 = 55.45, green 101, blue 25.25, each cut to a whole
  // number.
  ASSERT_EQ(vertical.FillRect(&target, 0, 0, 4, 100, 0), 1);
  EXPECT_EQ(PixelAt(target, 0, 0), Rgb(10, 1, 0)) << "band 1: 10.45, 1, 0.25";
  EXPECT_EQ(PixelAt(target, 3, 50), Rgb(55, 101, 25)) << "band 101";
  EXPECT_EQ(PixelAt(target, 0, 99), Rgb(99, 199, 49)) << "band 199: colour 1 plus 199 increments";
  EXPECT_EQ(PixelAt(target, 4, 50), kWhite);

  // One band; the avoid-black rule raises red when no channel leads.
  CFillDir single(Rgb(1, 1, 1), Rgb(1, 1, 2), 0, 0, 0);
  // The largest channel difference is 1, which gives one band, and that band keeps colour 1. Blue
  // therefore stays 1 and never reaches colour 2's value.
  single.FillRect(&target, 4, 0, 8, 2, 1);
  EXPECT_EQ(PixelAt(target, 4, 0), Rgb(8, 1, 1));
  EXPECT_EQ(PixelAt(target, 7, 1), Rgb(8, 1, 1));

  // Horizontal: two bands over four columns.
  CFillDir horizontal(Rgb(0, 0, 3), Rgb(0, 2, 3), 0, 0, 0);
  // Columns 4 and 5 take the first band, (0, 0, 3), and columns 6 and 7 the second, (0, 1, 3),
  // before blue is raised to 8.
  horizontal.FillRect(&target, 4, 10, 8, 11, 1);
  EXPECT_EQ(PixelAt(target, 4, 10), Rgb(0, 0, 8)) << "blue leads, so blue is raised";
  EXPECT_EQ(PixelAt(target, 6, 10), Rgb(0, 1, 8));
}

TEST_F(Fills, AvoidBlackRaisesTheLeadingChannel) {
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSection, 32, 1, 1);
  struct Case {
    COLORREF32 colour;
    COLORREF32 painted;
  };
  // Blue or green is raised only when it is strictly the largest; ties such as (3, 3, 1) and (7,
  // 7, 7) go to red. A colour with a channel already at 8 is left alone.
  const Case cases[] = {
      {Rgb(1, 2, 3), Rgb(1, 2, 8)}, {Rgb(1, 3, 2), Rgb(1, 8, 2)}, {Rgb(3, 3, 1), Rgb(8, 3, 1)},
      {Rgb(7, 7, 7), Rgb(8, 7, 7)}, {Rgb(0, 0, 8), Rgb(0, 0, 8)},
  };
  for (const Case& c : cases) {
    CFillDir fill(c.colour, c.colour, 1, 0, 0);
    fill.FillRect(&target, 0, 0, 1, 1, 1);
    EXPECT_EQ(PixelAt(target, 0, 0), c.painted) << std::hex << c.colour;
  }
}

TEST_F(Fills, GradientSurfaceShowsThePartItsOriginSelects) {
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSection, 32, 3, 10, kWhite);
  // 100 steps of blue spread over 100 rows, seen from row 50.
  CFillDir fill(Rgb(0, 0, 100), Rgb(0, 0, 200), 1, 0, 50);
  // The gradient's length is the height passed in, 100, not the surface's 10 rows. Row y therefore
  // shows step 50 + y, and blue runs from 150 to 159.
  ASSERT_EQ(fill.FillSurface(&target, 3, 100, 0), 1);
  for (std::int32_t y = 0; y < 10; ++y) EXPECT_EQ(PixelAt(target, 2, y), Rgb(0, 0, 150 + y)) << y;

  // Seen from beyond either end, the channel stays at its limit instead of
  // spilling into its neighbour.
  CFillDir red(Rgb(100, 0, 0), Rgb(200, 0, 0), 0, 300, 0);
  // Column 0 stands 300 steps along, where red would be 100 + 300 = 400. At origin -300 it would
  // be -200, which is held at 0 and then raised to 8 by the avoid-black rule.
  ASSERT_EQ(red.FillSurface(&target, 100, 10, 0), 1);
  EXPECT_EQ(PixelAt(target, 0, 0), Rgb(255, 0, 0));
  red.SetOrigin(-300, 0);
  red.FillSurface(&target, 100, 10, 1);
  EXPECT_EQ(PixelAt(target, 0, 0), Rgb(8, 0, 0));
}

// The axis the bands spread along has no length here. That counts as success, unlike a mosaic
// without an image, which returns 0.
TEST_F(Fills, GradientOverNothingPaintsNothing) {
  cSurfaceHandle target;
  MakeSurface(target, kTypeDibSection, 32, 4, 4, kWhite);
  CFillDir vertical(Rgb(0, 0, 100), Rgb(0, 0, 200), 1, 7, 7);
  CFillDir horizontal(Rgb(0, 0, 100), Rgb(0, 0, 200), 0, 7, 7);
  EXPECT_EQ(vertical.FillSurface(&target, 4, 0, 0), 1);
  EXPECT_EQ(horizontal.FillSurface(&target, 0, 4, 0), 1);
  EXPECT_EQ(vertical.FillRect(&target, 0, 0, 4, 0, 0), 1);
  EXPECT_EQ(PixelAt(target, 0, 0), kWhite);
}

TEST_F(Fills, GradientNeedsADeviceContextOrADriver) {
  cSurfaceHandle memory;
  memory.SetSurfaceImplementation(NewMemorySurface(32, 4, 4).release());
  CFillDir fill(Rgb(0, 0, 100), Rgb(0, 0, 200), 1, 0, 0);
  EXPECT_EQ(fill.FillRect(&memory, 0, 0, 4, 4, 0), 0);
  EXPECT_EQ(fill.FillSurface(&memory, 4, 4, 0), 0);
  EXPECT_EQ(PixelAt(memory, 1, 1), 0u);

  // The raw pointer is kept to read what the driver recorded, and is used only while the handle
  // that holds the surface is alive.
  auto* driver = new DriverSurface(20, 20);
  cSurfaceHandle target;
  target.SetSurfaceImplementation(driver);
  target.SetOrigin(5, 6);
  EXPECT_EQ(fill.FillRect(&target, 10, 10, 14, 19, 1), 1);
  // The handle's origin is subtracted and the edges become a size: 10 - 5, 10 - 6, 14 - 10, 19 -
  // 10. The flag arrives as 0 although FillRect was given 1.
  EXPECT_EQ(driver->gradient, (std::vector<std::int32_t>{5, 4, 4, 9, 0}));
  const COLORREF32 c1 = Rgb(0, 0, 100);
  const COLORREF32 c2 = Rgb(0, 0, 200);
  EXPECT_EQ(driver->gradientCorners, (std::vector<COLORREF32>{c1, c1, c2, c2}));
  fill.SetDirection(0);
  EXPECT_EQ(fill.FillSurface(&target, 30, 40, 0), 1);
  // The area starts at handle (0, 0), which is surface (-5, -6), and its size is passed on without
  // being cut to the 20 x 20 surface.
  EXPECT_EQ(driver->gradient, (std::vector<std::int32_t>{-5, -6, 30, 40, 0}));
  EXPECT_EQ(driver->gradientCorners, (std::vector<COLORREF32>{c1, c2, c2, c1}));
}

// The image's sides differ, and each tile colour holds its own column and row, so a swapped axis
// or a wrong wrap shows up as a wrong colour. No tile is black, which marks unpainted pixels.
class MosaicFills : public DrawingTest {
 protected:
  MosaicFills() {
    // A 3 x 2 image of six colours.
    image.SetSurfaceImplementation(NewMemorySurface(32, 3, 2).release());
    for (std::int32_t y = 0; y < 2; ++y) {
      for (std::int32_t x = 0; x < 3; ++x) image.SetPixel(x, y, Tile(x, y));
    }
    target.SetSurfaceImplementation(NewMemorySurface(32, 8, 6).release());
  }
  static COLORREF32 Tile(std::int32_t x, std::int32_t y) { return Rgb(10 + x, 20 + y, 30); }

  cSurfaceHandle image;
  cSurfaceHandle target;
};

TEST_F(MosaicFills, TargetPixelsShowTheImageAtTheirPositionPlusTheOrigin) {
  struct Case {
    std::int32_t originX, originY;  // the fill's
    std::int32_t handleX, handleY;  // the target's
    std::int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 1, 1, 7, 5},       {1, 1, 0, 0, 0, 0, 8, 6},      {3, 2, 0, 0, 0, 0, 8, 6},
      {-1, -3, 0, 0, 2, 1, 8, 6},     {0, 0, -4, -3, -4, -3, 3, 2},  {5, 7, -4, -3, -2, -1, 1, 2},
  };
  for (const Case& c : cases) {
    target.SetOrigin(c.handleX, c.handleY);
    // The cases share one target, so the previous case's tiles must be cleared first.
    target.Fill(0);
    CFillMosaic fill(&image, c.originX, c.originY);
    ASSERT_EQ(fill.FillRect(&target, c.x1, c.y1, c.x2, c.y2, 0), 1);
    for (std::int32_t y = c.handleY; y < c.handleY + 6; ++y) {
      for (std::int32_t x = c.handleX; x < c.handleX + 8; ++x) {
        const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
        // The % operator keeps the sign of its left side, so negative positions need the extra
        // step: for y = 1 and origin -3, -2 % 2 is 0, and for -2 % 3 the result -2 becomes 1.
        const auto floorMod = [](std::int32_t v, std::int32_t m) { return ((v % m) + m) % m; };
        const COLORREF32 expected = inside ? Tile(floorMod(x + c.originX, 3), floorMod(y + c.originY, 2)) : 0;
        ASSERT_EQ(PixelAt(target, x, y), expected) << "origin " << c.originX << "," << c.originY << " at " << x
                                                   << "," << y;
      }
    }
  }
}

TEST_F(MosaicFills, AnEmptyImageTilesNothing) {
  cSurfaceHandle empty;
  CFillMosaic withoutPixels(&empty, 0, 0);
  CFillMosaic withoutImage(nullptr, 0, 0);
  EXPECT_EQ(withoutPixels.FillRect(&target, 0, 0, 8, 6, 0), 0);
  EXPECT_EQ(withoutImage.FillRect(&target, 0, 0, 8, 6, 0), 0);
  EXPECT_EQ(withoutPixels.FillSurface(&target, 8, 6, 0), 0);
}

TEST_F(MosaicFills, TheHandleFillsThroughTheFillObject) {
  CFillMosaic fill(&image, 0, 0);
  target.SetOrigin(1, 0);
  EXPECT_EQ(target.FillRectWithFill(1, 0, 3, 2, &fill), 1);
  EXPECT_EQ(PixelAt(target, 1, 1), Tile(1, 1));
  EXPECT_EQ(PixelAt(target, 4, 0), 0u);
  // Eight columns from handle 0 end at handle 7, while the surface covers handles 1 to 8, so
  // column 8 stays black.
  EXPECT_EQ(target.FillWithFill(&fill), 1) << "the handle's area from (0, 0): surface pixels from -1";
  EXPECT_EQ(PixelAt(target, 2, 0), Tile(2, 0));
  EXPECT_EQ(PixelAt(target, 7, 5), Tile(1, 1));
  EXPECT_EQ(PixelAt(target, 8, 5), 0u);
  EXPECT_EQ(target.FillRectWithFill(0, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(target.FillWithFill(nullptr), 0);
}

TEST(FillOrigins, SetOriginAnswersThePreviousOnePacked) {
  CFillDir gradient(1, 2, 1, 3, 4);
  EXPECT_EQ(gradient.SetOrigin(-1, -2), 3u + 4u * 65536u);
  // Each coordinate is cut to 16 bits before packing: -1 gives 0xFFFF and -2 gives 0xFFFE, with no
  // borrow from one half into the other.
  EXPECT_EQ(gradient.SetOrigin(0, 0), 0xFFFEFFFFu) << "x in the low 16 bits, y above";
  EXPECT_EQ(gradient.originX, 0);
  CFillMosaic mosaic(nullptr, 5, 6);
  EXPECT_EQ(mosaic.SetOrigin(7, 8), 5u + 6u * 65536u);
  EXPECT_EQ(mosaic.originY, 8);
  CFillFlat flat(1);
  EXPECT_EQ(flat.SetOrigin(7, 8), 0u) << "a flat fill has no origin";
}

// Only the constructor replaces black. The setters keep 0, and a direction other than 0 or 1 is
// stored unchanged.
TEST(FillColours, SettersStoreColoursAsGiven) {
  CFillDir gradient(0, 0, 0, 0, 0);
  EXPECT_EQ(gradient.colour1, kNearBlack);
  EXPECT_EQ(gradient.colour2, kNearBlack);
  gradient.SetColors(0, 0x123456);
  EXPECT_EQ(gradient.colour1, 0u);
  EXPECT_EQ(gradient.colour2, 0x123456u);
  gradient.SetDirection(5);
  EXPECT_EQ(gradient.direction, 5);
}

}  // namespace
}  // namespace qvx::test
