// Drawing with the system's fonts into a DIB section, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "rtf_fixture.h"

namespace qvx::player {
namespace {

using test::ParagraphOf;

// The canvas size is also used as the document's view size, so a drawn view covers the canvas
// exactly.
constexpr std::int32_t kWidth = 200;
constexpr std::int32_t kHeight = 60;
constexpr COLORREF kWhite = 0x00FFFFFF;

// A memory device context with a 32-bit bitmap selected into it. GDI draws through dc() while At
// and Count read the same pixels through a pointer.
class Canvas {
 public:
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height puts the top row first in memory, so pixel (x, y) is at y * kWidth + x. At
    // 32 bits a pixel the rows have no padding.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    // The pixel memory belongs to the bitmap and must not be freed or used once the bitmap is
    // deleted.
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    // Marks the pixels as not yet painted. At swaps red and blue, so this value reads back as
    // 0x563412.
    for (std::int32_t i = 0; i < kWidth * kHeight; ++i) pixels_[i] = 0x123456;
  }
  ~Canvas() {
    // A bitmap has to be selected out of the context before it can be deleted.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // As a COLORREF (red in the low byte).
  COLORREF At(std::int32_t x, std::int32_t y) const {
    const std::uint32_t p = pixels_[y * kWidth + x];
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  // Counts exact matches in the rows from top up to, but not including, bottom.
  std::int32_t Count(COLORREF colour, std::int32_t top = 0, std::int32_t bottom = kHeight) const {
    std::int32_t count = 0;
    for (std::int32_t y = top; y < bottom; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) count += At(x, y) == colour;
    }
    return count;
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
};

// Size, background and flags are set before loading, so the text is laid out for this view. The
// pixels stay in the canvas, and a caller that needs only those can drop the returned document.
test::DocumentPointer Drawn(Canvas& canvas, std::string_view rtf, std::uint32_t flags = 0) {
  test::DocumentPointer document = test::NewDocument();
  SetRtfDocumentProperty(*document, kWidth, kHeight, kRtfPropertySize);
  SetRtfDocumentProperty(*document, kWhite, 0, kRtfPropertyBackground);
  SetRtfDocumentProperty(*document, flags, 0, 10);
  EXPECT_EQ(LoadRtfDocument(*document, canvas.dc(), test::TextBytes(rtf), rtf.size()), 1);
  DrawRtfDocument(*document, canvas.dc(), 0x0E);
  return document;
}

// The empty first entry of the colour table makes red number 1, the one \cf1 selects.
const char kRedLine[] = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\fs28\\cf1 WWWW MMMM\\par}";

TEST(RtfLayoutDrawing, TextIsDrawnInItsColourOnTheBackground) {
  Canvas canvas;
  auto document = Drawn(canvas, kRedLine);
  const RtfRect line = RtfLineRect(*document, ParagraphOf(*document, 0), ParagraphOf(*document, 0).lines.at(0));
  // The system's fonts decide the letter shapes, so the test asks for a modest number of purely
  // red pixels and not an exact count.
  EXPECT_GT(canvas.Count(0x0000FF, line.top, line.bottom), 20);
  EXPECT_EQ(canvas.Count(0x0000FF, line.bottom, kHeight), 0);
  // The whole view is filled: nothing of the canvas's own colour is left.
  EXPECT_EQ(canvas.Count(0x563412), 0);
  EXPECT_EQ(canvas.At(kWidth - 1, kHeight - 1), kWhite);

  // Without drawing the text, only the background.
  Canvas empty;
  DrawRtfDocument(*document, empty.dc(), 0x08);
  EXPECT_EQ(empty.Count(kWhite), kWidth * kHeight);
}

TEST(RtfLayoutDrawing, ScrollingMovesTheText) {
  Canvas canvas;
  auto document = Drawn(canvas, kRedLine);
  // 100 is more than the canvas height of 60, so a line at the top moves completely out of view.
  SetRtfDocumentProperty(*document, 0, 100, kRtfPropertyScroll);
  Canvas scrolled;
  DrawRtfDocument(*document, scrolled.dc(), 0x0E);
  EXPECT_EQ(scrolled.Count(0x0000FF), 0);
}

TEST(RtfLayoutDrawing, HiddenTextIsDrawnOnlyWhenShownAndThenUnderlinedWithDots) {
  const char rtf[] = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1{\\v WWWW}\\par}";
  Canvas hidden;
  Drawn(hidden, rtf);
  EXPECT_EQ(hidden.Count(0x0000FF), 0);
  Canvas shown;
  auto document = Drawn(shown, rtf, kRtfShowHidden);
  EXPECT_GT(shown.Count(0x0000FF), 20);
  // The dotted line along the bottom of the segment.
  const RtfRect line = RtfLineRect(*document, ParagraphOf(*document, 0), ParagraphOf(*document, 0).lines.at(0));
  // The dots take every second pixel starting at the left edge: column 0 is red and column 1 is
  // background.
  EXPECT_EQ(shown.At(0, line.bottom - 1), 0x0000FFu);
  EXPECT_EQ(shown.At(1, line.bottom - 1), kWhite);
}

TEST(RtfLayoutDrawing, InverseTextHasItsColourAsBackground) {
  Canvas canvas;
  auto document = Drawn(canvas, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\cinverse iiii\\par}");
  const RtfRect line = RtfLineRect(*document, ParagraphOf(*document, 0), ParagraphOf(*document, 0).lines.at(0));
  // The corner of the line lies beside the first letter, so it shows the ground, which would be
  // white without the inversion.
  EXPECT_EQ(canvas.At(0, line.top), 0x0000FFu);
  EXPECT_GT(canvas.Count(kWhite, line.top, line.bottom), 0);  // the letters, in the background colour
}

// The leftmost column holding the colour, kWidth when none.
std::int32_t LeftmostOf(const Canvas& canvas, COLORREF colour) {
  // Columns form the outer loop, so the first match is the leftmost one whatever its row.
  for (std::int32_t x = 0; x < kWidth; ++x) {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      if (canvas.At(x, y) == colour) return x;
    }
  }
  return kWidth;
}

TEST(RtfLayoutDrawing, OutlinesRingTheTextInItsColour) {
  // Text colour red rings the letter, drawn inside in the outline colour blue.
  const struct {
    const char* width;
    std::int32_t pixels;
  } cases[] = {{"30", 2}, {"150", 10}, {"3000", 200}};
  // Widths are in twips, 15 to a pixel: 30 gives 2 pixels, 150 gives 10 and 3000 gives 200. The
  // indent of 1500 twips leaves about 100 pixels to the left of the letter for the ring.
  for (const auto& c : cases) {
    Canvas canvas;
    Drawn(canvas, std::string("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\li1500"
                              "\\fs40\\outl") + c.width + "\\outlcolor2\\cf1 I\\par}");
    const std::int32_t red = LeftmostOf(canvas, 0x0000FF);
    const std::int32_t blue = LeftmostOf(canvas, 0xFF0000);
    ASSERT_LT(blue, kWidth) << c.width;
    const std::int32_t ring = blue - std::max(red, 0);
    // The widest ring runs off the left edge, so only the room beside the letter can be expected:
    // with blue starting at column 102, at least 101. One pixel either way is allowed for
    // rounding.
    EXPECT_GE(ring, std::min(c.pixels, blue) - 1) << c.width;
    EXPECT_LE(ring, c.pixels + 1) << c.width;
  }
}

TEST(RtfLayoutDrawing, TheSelectionIsInverted) {
  Canvas canvas;
  auto document = Drawn(canvas, "{\\rtf1 abc\\par}");
  document->selectionShown = true;
  document->selection.start.character = 0;
  document->selection.end.character = 1;
  Canvas selected;
  // 0x8E is the usual 0x0E with 0x80 added, the bit that asks for the selection.
  DrawRtfDocument(*document, selected.dc(), 0x8E);
  const RtfRect line = RtfLineRect(*document, ParagraphOf(*document, 0), ParagraphOf(*document, 0).lines.at(0));
  EXPECT_EQ(selected.At(0, line.top), 0x000000u);  // white inverted
  EXPECT_EQ(canvas.At(0, line.top), kWhite);
  // Without the selection flag, or with the document's "no selection" bit, nothing is inverted.
  Canvas plain;
  DrawRtfDocument(*document, plain.dc(), 0x0E);
  EXPECT_EQ(plain.At(0, line.top), kWhite);
  document->flags |= kRtfNoSelection;
  Canvas refused;
  DrawRtfDocument(*document, refused.dc(), 0x8E);
  EXPECT_EQ(refused.At(0, line.top), kWhite);
}

TEST(RtfLayoutDrawing, TheDeviceContextIsGivenBackAsItWas) {
  Canvas canvas;
  HDC dc = canvas.dc();
  // Right alignment and this text colour differ from a new context's defaults, so merely resetting
  // to defaults would not pass.
  SetTextAlign(dc, TA_RIGHT);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, 0x112233);
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  Drawn(canvas, kRedLine);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_RIGHT));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), 0x112233u);
  // The returned document is dropped at once and its fonts go with it, so none of them may still
  // be selected here.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
}

}  // namespace
}  // namespace qvx::player
