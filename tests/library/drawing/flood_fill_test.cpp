// Flood fill: connected areas within a tolerance of the seed colour, the
// bounding box handed back, every depth's way of reading colours back, and
// the composed form for effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "driver_surface.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

constexpr COLORREF32 kWall = 0x0000FF;
constexpr COLORREF32 kPaint = 0x00C000;

using Rows = std::vector<std::string>;

// A 32-bit memory surface drawn from rows: '#' wall, '.' black, digits a
// grey of that many steps of 16.
void Draw(cSurfaceHandle& target, const Rows& rows, std::int32_t depth = 32) {
  const auto height = static_cast<std::int32_t>(rows.size());
  const auto width = static_cast<std::int32_t>(rows[0].size());
  target.SetSurfaceImplementation(NewMemorySurface(depth, width, height).release());
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const char c = rows[y][x];
      const COLORREF32 grey = c >= '0' && c <= '9' ? static_cast<COLORREF32>(c - '0') * 16 * 0x010101 : 0;
      target.SetPixel(x, y, c == '#' ? kWall : grey);
    }
  }
}

struct Box {
  std::int32_t left = -1, top = -1, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.left << "," << b.top << "," << b.right << "," << b.bottom;
}

qvx::Bool32 Fill(cSurfaceHandle& target, std::int32_t x, std::int32_t y, Box& box, std::int32_t tolerance = 0,
                 COLORREF32 colour = kPaint) {
  return target.FloodFill(x, y, &box.left, &box.top, &box.right, &box.bottom, colour, 0, tolerance, 0, 0, 0);
}

TEST(FloodFill, FillsTheConnectedAreaAndHandsBackItsBox) {
  cSurfaceHandle target;
  Draw(target, {"..#.....",
                "..#.##..",
                "###.#...",
                "....#.##",
                "....#.#."});
  Box box;
  ASSERT_EQ(Fill(target, 5, 2, box), 1);
  EXPECT_EQ(Picture(target, 0, {kPaint, kWall}), (Rows{"..baaaaa",
                                                       "..babbaa",
                                                       "bbbabaaa",
                                                       "aaaababb",
                                                       "aaaabab."}));
  EXPECT_EQ(box, (Box{0, 0, 8, 5}));
  // Diagonal neighbours are not connected.
  Box corner;
  ASSERT_EQ(Fill(target, 7, 4, corner), 1);
  EXPECT_EQ(corner, (Box{7, 4, 8, 5}));
  EXPECT_EQ(PixelAt(target, 0, 0), 0u);
}

TEST(FloodFill, OnePixelAreaBoxIsThatPixel) {
  cSurfaceHandle target;
  Draw(target, {".......",
                ".......",
                ".......",
                "...#...",
                "..#.#..",
                "...#..."});
  Box box;
  ASSERT_EQ(Fill(target, 3, 4, box), 1);
  EXPECT_EQ(box, (Box{3, 4, 4, 5}));
  EXPECT_EQ(PixelAt(target, 3, 4), kPaint);
  EXPECT_EQ(PixelAt(target, 3, 2), 0u);
}

TEST(FloodFill, RefusesASeedOfTheColourOrOutsideTheClip) {
  cSurfaceHandle target;
  Draw(target, {"....", "...."});
  target.SetClipRect(1, 0, 3, 2);
  Box box;
  EXPECT_EQ(Fill(target, 2, 1, box, 0, 0), 0) << "the seed is black already";
  EXPECT_EQ(Fill(target, 0, 1, box), 0) << "outside the clip rectangle";
  EXPECT_EQ(Fill(target, 4, 0, box), 0) << "outside the surface";
  EXPECT_EQ(box, Box{}) << "nothing handed back";
  EXPECT_EQ(PixelAt(target, 2, 1), 0u);
}

TEST(FloodFill, ToleranceWidensTheAreaPerChannel) {
  struct Case {
    std::int32_t tolerance;
    Rows picture;
  };
  // The seed's grey is 3 steps of 16: within 16 are greys 2 to 4.
  const Case cases[] = {
      {0, {"12aa45", "32123."}},
      {16, {"1aaaa5", "aa1aa."}},
      {255, {"aaaaaa", "aaaaaa"}},
  };
  for (const Case& c : cases) {
    cSurfaceHandle target;
    Draw(target, {"123345", "321230"});
    Box box;
    ASSERT_EQ(Fill(target, 2, 0, box, c.tolerance), 1);
    Rows picture = Picture(target, 0xFFFFFFFF, {kPaint});
    for (std::size_t y = 0; y < picture.size(); ++y) {
      for (std::size_t x = 0; x < picture[y].size(); ++x) {
        if (picture[y][x] == '?') picture[y][x] = "123345321230"[y * 6 + x];
        if (picture[y][x] == '0') picture[y][x] = '.';
      }
    }
    EXPECT_EQ(picture, c.picture) << "tolerance " << c.tolerance;
  }
}

TEST(FloodFill, ToleranceFillsTheWholeConnectedClipAreaInHandleCoordinates) {
  cSurfaceHandle target;
  Draw(target, {"1234", "5678", "9#9#"});
  target.SetOrigin(10, 20);
  target.SetClipRect(10, 20, 3, 3);
  Box box;
  ASSERT_EQ(Fill(target, 11, 21, box, 255), 1);
  EXPECT_EQ(Picture(target, 0, {kPaint, kWall}, 10, 20), (Rows{"aaa?", "aaa?", "aaab"}));
  EXPECT_EQ(box, (Box{10, 20, 13, 23}));
}

TEST(FloodFill, EveryDepthReadsItsWrittenPixelsAsFilled) {
  // Colours whose low bits 15- and 16-bit pixels cannot keep.
  const COLORREF32 colour = 0x0B0D0F;
  struct Case {
    std::int32_t depth;
    COLORREF32 readBack;
  };
  const Case cases[] = {{15, 0x080808}, {16, 0x080C08}, {24, colour}, {32, colour}};
  for (const Case& c : cases) {
    cSurfaceHandle target;
    Draw(target, {"..#..", "..#..", "....."}, c.depth);
    Box box;
    ASSERT_EQ(Fill(target, 0, 0, box, 0, colour), 1) << c.depth;
    EXPECT_EQ(box, (Box{0, 0, 5, 3})) << c.depth;
    EXPECT_EQ(PixelAt(target, 4, 0), c.readBack) << c.depth;
    Box again;
    EXPECT_EQ(Fill(target, 4, 0, again, 0, colour), 0) << "filled already, at depth " << c.depth;
  }
  // At 8 bits the nearest palette colour is written and compared.
  cSurfaceHandle indexed;
  Draw(indexed, {"..", ".."}, 8);
  Box box;
  ASSERT_EQ(Fill(indexed, 0, 0, box, 0, 0x00F0F0), 1);
  const COLORREF32 nearest = indexed.GetPaletteColor(indexed.GetNearestColorIndex(0x00F0F0));
  EXPECT_EQ(PixelAt(indexed, 1, 1) & 0xFFFFFF, nearest);
  EXPECT_EQ(Fill(indexed, 0, 0, box, 0, 0x00F0F0), 0);
}

TEST(FloodFill, WithAnEffectComposesTheAreaOntoTheSurface) {
  cSurfaceHandle target;
  Draw(target, {"4444", "4##4", "4#44"});
  Box box;
  // Ink 1 blends by the parameter: 64 of 128 keeps half the destination.
  ASSERT_EQ(target.FloodFill(0, 0, &box.left, &box.top, &box.right, &box.bottom, 0xC0C0C0, 0, 0, 0, 1, 64), 1);
  EXPECT_EQ(PixelAt(target, 3, 2), 0x808080u) << "halfway from grey 0x40 to 0xC0";
  EXPECT_EQ(PixelAt(target, 2, 2), 0x808080u);
  EXPECT_EQ(PixelAt(target, 1, 1), kWall);
  EXPECT_EQ(box, (Box{0, 0, 4, 3}));
}

TEST(FloodFill, AnEffectThatCannotBeComposedIsAFailure) {
  cSurfaceHandle target;
  Draw(target, {"4444", "4##4"});
  Box box;
  // Ink 7 has no routine: the area set aside cannot be drawn onto the surface.
  EXPECT_EQ(target.FloodFill(0, 0, &box.left, &box.top, &box.right, &box.bottom, 0xC0C0C0, 0, 0, 0, 7, 64), 0);
  EXPECT_EQ(PixelAt(target, 3, 1), 0x404040u);
  EXPECT_EQ(box, Box{}) << "nothing handed back";
}

TEST(FloodFill, RecordFormFillsWithTheSameValues) {
  cSurfaceHandle target;
  Draw(target, {"..#.", "..#."});
  ASSERT_EQ(target.FloodFillRecord(FloodFillArguments{1, 1, kPaint, 0, 0, 0, 0, 0}), 1);
  EXPECT_EQ(Picture(target, 0, {kPaint, kWall}), (Rows{"aab.", "aab."}));
}

TEST(FloodFill, EndsOnASurfaceWhosePixelsReadBackOtherwise) {
  auto* driver = new DriverSurface(40, 30);
  cSurfaceHandle target;
  target.SetSurfaceImplementation(driver);
  Box box;
  // Set pixels never read back as the colour set, so they stay inside the
  // area; the fill stops once it has set as many pixels as the clip holds
  // (give or take the row it was on).
  ASSERT_EQ(Fill(target, 5, 5, box, 255), 1);
  EXPECT_LE(driver->pixelsSet, 40 * 30 + 40);
  EXPECT_GE(driver->pixelsSet, 40 * 30);
}

}  // namespace
}  // namespace qvx::test
