/*
 * Draws shapes with DrawFrameShape on a small canvas filled with one background colour, then reads
 * single pixels back to see where fill, outline and background lie. The canvas tests are run by
 * their parameter, the colour depth, at 16 and 32 bits. Plain shapes are listed as a table of
 * cases with their probes, while blending, gradients, tiles and clipping have tests of their own
 * because they need ranges, an image or a clip rectangle. Reading a shape record from a block is
 * tested apart, without a canvas.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/bank_chunks.h"
#include "objects/display/frame_shape.h"
#include "player/objects/display/shape_canvas.h"
#include "player/program_environment.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

// Every component here is a multiple of 8, so the low three bits that a 16-bit pixel drops are
// already zero. What small difference remains after reading a pixel back is left to Near.
constexpr COLORREF kBackground = RGB(0x10, 0x20, 0x30);
constexpr COLORREF kBorder = RGB(0xF8, 0xF8, 0x00);
constexpr COLORREF kFill = RGB(0xF8, 0x00, 0x00);
constexpr COLORREF kSecond = RGB(0x00, 0x00, 0xF8);
constexpr COLORREF kTile = RGB(0x00, 0xF8, 0x00);

// The shape's box on the 64 x 48 canvas.
constexpr std::int32_t kX = 8, kY = 8, kW = 40, kH = 24;

::ShapeRecord Shape(std::uint16_t shape, std::uint16_t fill, std::uint16_t border, std::uint32_t first = kFill) {
  ::ShapeRecord record{};
  record.borderSize = border;
  record.borderColour = kBorder;
  record.shape = shape;
  record.fillType = fill;
  // This field has a meaning for each kind of shape: a colour for solid and gradient fills, an
  // image number for tiles, and the mirror flags for a line.
  record.fill = first;
  record.gradientEnd = kSecond;
  // With direction 1 the colours change from row to row, as the gradient test expects; each row
  // keeps one colour.
  record.gradientDirection = 1;
  return record;
}

struct Probe {
  std::int32_t x;
  std::int32_t y;
  COLORREF colour;
};

struct ShapeCase {
  const char* what;
  ::ShapeRecord shape;
  std::vector<Probe> probes;
};

// The parameter is the depth in bits given to each ShapeCanvas.
class FrameShapeTest : public test::ProgramEnvironment, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  void Check(const ShapeCase& shape) {
    SCOPED_TRACE(shape.what);
    // Each case gets a new canvas, so nothing drawn by an earlier case can satisfy or spoil a
    // later probe. The ASSERT below leaves only this call, and the remaining cases still run.
    test::ShapeCanvas canvas(GetParam(), 64, 48, kBackground);
    ASSERT_TRUE(canvas.valid());
    DrawFrameShape(canvas.surface, shape.shape, kX, kY, kW, kH, 0, 0, 0, false);
    for (const Probe& probe : shape.probes) {
      const COLORREF seen = canvas.At(probe.x, probe.y);
      EXPECT_TRUE(test::ShapeCanvas::Near(seen, probe.colour))
          << "(" << probe.x << ", " << probe.y << ") is " << test::ShapeCanvas::Text(seen) << ", not "
          << test::ShapeCanvas::Text(probe.colour);
    }
  }
};

// Every shape with every fill, at 16 and 32 bits, by the pixels that show
// its fill and outline.
TEST_P(FrameShapeTest, ShapesAndFillsDrawTheirPixels) {
  // The box covers x 8 to 47 and y 8 to 31, so kX + kW = 48 and kY + kH = 32 are the first pixels
  // outside. A border of 2 takes x 8, 9, 46 and 47, which puts the last fill pixel at kX + kW - 3
  // = 45. The mirrored lines are probed at 48 or 32 itself, since a line reaches the far edge that
  // a rectangle stops short of.
  const std::vector<ShapeCase> cases = {
      {"a rectangle of one colour with a border of 2",
       Shape(kShapeRectangle, kFillSolid, 2),
       {{kX, kY, kBorder}, {kX + 1, kY + 1, kBorder}, {kX + 2, kY + 2, kFill}, {kX + kW / 2, kY + kH / 2, kFill},
        {kX + kW - 1, kY + kH - 1, kBorder}, {kX + kW - 3, kY + kH - 3, kFill}, {kX - 1, kY, kBackground},
        {kX + kW, kY + kH, kBackground}}},
      {"a rectangle of one colour without border",
       Shape(kShapeRectangle, kFillSolid, 0),
       {{kX, kY, kFill}, {kX + kW - 1, kY + kH - 1, kFill}, {kX + kW, kY, kBackground}}},
      {"a rectangle's outline", Shape(kShapeRectangle, kFillNone, 2),
       {{kX, kY, kBorder}, {kX + 1, kY + 1, kBorder}, {kX + 2, kY + 2, kBackground}, {kX + kW / 2, kY + kH / 2, kBackground}}},
      {"an outline of border 0 is one pixel wide", Shape(kShapeRectangle, kFillNone, 0),
       {{kX, kY, kBorder}, {kX + kW / 2, kY, kBorder}, {kX + 1, kY + 1, kBackground}}},
      {"an ellipse of one colour", Shape(kShapeEllipse, kFillSolid, 2),
       {{kX + kW / 2, kY + kH / 2, kFill}, {kX, kY, kBackground}, {kX + kW - 1, kY, kBackground},
        {kX + kW / 2, kY, kBorder}}},
      {"an ellipse's outline", Shape(kShapeEllipse, kFillNone, 2),
       {{kX + kW / 2, kY + kH / 2, kBackground}, {kX + kW / 2, kY, kBorder}, {kX, kY, kBackground}}},
      {"a line from the top-left corner", Shape(kShapeLine, kFillNone, 1, 0),
       {{kX, kY, kBorder}, {kX + kW - 1, kY, kBackground}}},
      {"a line mirrored horizontally", Shape(kShapeLine, kFillNone, 1, kLineMirrorX),
       {{kX, kY, kBackground}, {kX + kW, kY, kBorder}}},
      {"a line mirrored vertically", Shape(kShapeLine, kFillNone, 1, kLineMirrorY),
       {{kX, kY, kBackground}, {kX, kY + kH, kBorder}}},
      {"a line of one colour draws nothing", Shape(kShapeLine, kFillSolid, 2),
       {{kX, kY, kBackground}, {kX + kW / 2, kY + kH / 2, kBackground}}},
      {"a line with a gradient draws nothing", Shape(kShapeLine, kFillGradient, 2),
       {{kX, kY, kBackground}, {kX + kW / 2, kY + kH / 2, kBackground}}},
      {"a gradient's outside", Shape(kShapeRectangle, kFillGradient, 0), {{kX - 1, kY, kBackground}}},
      {"an unknown shape draws nothing", Shape(4, kFillSolid, 2),
       {{kX, kY, kBackground}, {kX + kW / 2, kY + kH / 2, kBackground}}},
      {"an unknown fill draws nothing", Shape(kShapeRectangle, 4, 2),
       {{kX, kY, kBackground}, {kX + kW / 2, kY + kH / 2, kBackground}}},
  };
  for (const ShapeCase& shape : cases) Check(shape);
}

// A rectangle of negative size starts at its other corner.
TEST_P(FrameShapeTest, ARectangleOfNegativeSizeIsTurnedRoundFirst) {
  test::ShapeCanvas canvas(GetParam(), 64, 48, kBackground);
  // The start is (48, 32) and the size -40 by -24, so the turned rectangle begins at (8, 8) and
  // covers the same pixels as the usual box. The start corner itself stays background.
  DrawFrameShape(canvas.surface, Shape(kShapeRectangle, kFillSolid, 0), kX + kW, kY + kH, -kW, -kH, 0, 0, 0, false);
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX, kY), kFill));
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX + kW - 1, kY + kH - 1), kFill));
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX + kW, kY + kH), kBackground));
}

// With an ink effect the rectangle is made apart and blended over what
// lies below.
TEST_P(FrameShapeTest, AnInkEffectBlendsTheShapeOverTheBackground) {
  test::ShapeCanvas canvas(GetParam(), 64, 48, kBackground);
  constexpr std::uint16_t kBlend = 1;
  DrawFrameShape(canvas.surface, Shape(kShapeRectangle, kFillSolid, 0, RGB(0xF8, 0xF8, 0xF8)), kX, kY, kW, kH, 0,
                 kBlend, 64, false);
  const COLORREF blended = canvas.At(kX + 4, kY + 4);
  // The bounds shut out both unmixed colours: the background's red is 0x10, below the 0x30 that
  // must be exceeded, and the shape's is 0xF8, above the limit of 0xF0.
  EXPECT_GT(GetRValue(blended), GetRValue(kBackground) + 0x20);
  EXPECT_LT(GetRValue(blended), 0xF0);
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX + kW, kY), kBackground));
}

// A gradient runs from its first colour at the top to its second at the
// bottom.
TEST_P(FrameShapeTest, AGradientRunsFromTopToBottom) {
  test::ShapeCanvas canvas(GetParam(), 64, 48, kBackground);
  DrawFrameShape(canvas.surface, Shape(kShapeRectangle, kFillGradient, 0), kX, kY, kW, kH, 0, 0, 0, false);
  // The first and last rows, y 8 and 31, are compared with wide bounds, so the test does not
  // depend on how the steps between the two colours are rounded.
  const COLORREF top = canvas.At(kX + 4, kY);
  const COLORREF bottom = canvas.At(kX + 4, kY + kH - 1);
  EXPECT_GT(GetRValue(top), 0xC0);
  EXPECT_LT(GetBValue(top), 0x40);
  EXPECT_GT(GetBValue(bottom), 0xC0);
  EXPECT_LT(GetRValue(bottom), 0x40);
  EXPECT_EQ(canvas.At(kX + 4, kY), canvas.At(kX + kW - 4, kY)) << "one colour a row";
}

// Tiles are laid from the shape's corner and cut at its far edges; the
// clip rectangle keeps them out of what it excludes.
TEST_P(FrameShapeTest, TilesFillTheRectangleFromItsCorner) {
  MediaApp* mediaApp = Globals().mediaApp;
  const std::vector<std::uint8_t> pixels = tools::SolidPixels(8, 8, kTile);
  // The image goes into the media application's bank and not into the canvas, so it outlives both
  // canvases and is deleted at the end of the test.
  const std::int32_t image = AddImage(mediaApp, 8, 8, 0, 0, 0, 0, RGB(1, 2, 3), kMode24Bit, pixels.data(), nullptr);
  ASSERT_NE(image, 0);
  test::ShapeCanvas canvas(GetParam(), 64, 48, kBackground);
  ::ShapeRecord tiles = Shape(kShapeRectangle, kFillTiles, 0, static_cast<std::uint32_t>(image));
  // Tiles of 8 x 8 do not divide 20 x 12 evenly: the columns start at x 8, 16 and 24 and the rows
  // at y 8 and 16, so the last column and row are cut to 4 pixels. The last pixel inside is (27,
  // 19).
  DrawFrameShape(canvas.surface, tiles, kX, kY, 20, 12, 0, 0, 0, false);
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX, kY), kTile));
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX + 19, kY + 11), kTile)) << "the last tiles cut to the shape";
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX + 20, kY), kBackground));
  EXPECT_TRUE(test::ShapeCanvas::Near(canvas.At(kX, kY + 12), kBackground));

  test::ShapeCanvas clipped(GetParam(), 64, 48, kBackground);
  // The clip rectangle is a corner and a size, covering x 20 to 29 and y 10 to 15. The shape drawn
  // next reaches well beyond it on every side, so background at (19, 10) and (30, 16) can only
  // come from clipping.
  clipped.surface.SetClipRect(20, 10, 10, 6);
  DrawFrameShape(clipped.surface, tiles, kX, kY, 40, 30, 0, 0, 0, false);
  clipped.surface.ClearClipRect();
  EXPECT_TRUE(test::ShapeCanvas::Near(clipped.At(20, 10), kTile));
  EXPECT_TRUE(test::ShapeCanvas::Near(clipped.At(29, 15), kTile));
  EXPECT_TRUE(test::ShapeCanvas::Near(clipped.At(19, 10), kBackground));
  EXPECT_TRUE(test::ShapeCanvas::Near(clipped.At(30, 16), kBackground));
  DeleteImage(mediaApp, image);
}

// A record the block does not hold whole is not read.
TEST(ShapeRecordTest, ARecordPastTheBlockIsNotRead) {
  std::vector<std::uint8_t> block(16 + sizeof(::ShapeRecord), 0);
  // At offset 16 the record ends exactly with the block, which is still whole; one byte further it
  // would lack its last byte.
  EXPECT_TRUE(ReadShapeRecord(block, 16).has_value());
  EXPECT_FALSE(ReadShapeRecord(block, 17).has_value());
  // Here the offset itself lies past the end, where an unsigned size minus offset would wrap to a
  // huge remainder instead of going negative.
  EXPECT_FALSE(ReadShapeRecord(block, block.size() + 4).has_value());
}

INSTANTIATE_TEST_SUITE_P(Depths, FrameShapeTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs each to be unique; 16 becomes "16Bits".
                           return std::to_string(info.param) + "Bits";
                         });

}  // namespace
}  // namespace qvx::player
