/*
 * Checks the life of a rich-text object, from its creation out of a definition to its destruction.
 * Each test starts a run with one definition through the fixture, makes the object, and then
 * compares three things that have to agree: the object's fields, the document it owns and the
 * scroll bar windows. Changes come in by scroll messages, by the frame step or by actions called
 * by number. Display requests gather as bits in the fields and are cleared by displaying the
 * object.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "objects/object_layout.h"
#include "objects/rtf/rtf_layout.h"
#include "rich_text_fixture.h"
#include "rtf_fixture.h"

namespace qvx::test {
namespace {

using namespace player;

using player::RichTextFields;

const std::string kTwoWords = "{\\rtf1 alpha beta\\par gamma\\par}";

// Enough paragraphs to be taller than a 100 x 60 object, and a word wider.
std::string LongRtf() {
  // The 80 letters have no space to break at, so they stay wider than the object, while the 20
  // paragraphs after them make the text taller. Both scroll ranges are then above zero.
  std::string rtf = "{\\rtf1 " + std::string(80, 'W') + "\\par ";
  for (int i = 0; i < 20; ++i) rtf += "line " + std::to_string(i) + " with quite a few words on it to be wide\\par ";
  return rtf + "}";
}

class RichTextObject : public RichTextFixture {};

TEST_F(RichTextObject, KindEightMakesObjectsWithTheirFields) {
  StartRichText(kTwoWords, player::kRichTextVerticalBar);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->identifier, 0x20465452u);  // "RTF "
  EXPECT_EQ(object->width, 100);
  EXPECT_EQ(object->height, 60);
  RichTextFields& fields = Fields(object);
  EXPECT_EQ(fields.definitionFlags, player::kRichTextVerticalBar);
  EXPECT_EQ(fields.background, 0x00FFFFFFu);
  // Starting value, kept until RichTextFrameStep writes the object's position here.
  EXPECT_EQ(fields.lastX, 0x7FFF);
  EXPECT_EQ(fields.lastY, 0x7FFF);
  EXPECT_EQ(fields.barWidth, GetSystemMetrics(SM_CXVSCROLL));
  // The window list the focus service walks.
  const auto* list = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<std::uint8_t*>(object) +
                                                            object->windowListOffset);
  // The first 32-bit word of the list is 2, in line with its two handles, horizontal and vertical.
  EXPECT_EQ(list[0], 2u);
  ASSERT_NE(fields.document, nullptr);
  EXPECT_EQ(player::test::ParagraphTexts(*fields.document), (std::vector<std::string>{"alpha beta\n", "gamma\n"}));
  // The vertical bar's room comes off the document's width.
  EXPECT_EQ(fields.document->view.right - fields.document->view.left, 88);
  // The width of 88 is 100 less 12, whatever fields.barWidth holds. The height stays at 60, as no
  // horizontal bar was asked for.
  EXPECT_EQ(fields.document->view.bottom - fields.document->view.top, 60);
  // Only these bits are looked at; others may be set as well.
  EXPECT_EQ(fields.request & 0x31u, 0x31u);
}

TEST_F(RichTextObject, TheRecordHasRoomForItsPartsAndFields) {
  // The release record is 576 bytes (asserted when building for it); on
  // every target the fields lie after the parts the definition asks for.
  for (std::uint32_t flags : {0u, 0x200u, 0x230u, 0x330u, 0x100u}) {
    // The parts vary with the object flags, so the offset is worked out for each combination.
    // Fields that began before the end of the parts would overwrite them.
    EXPECT_GE(player::RichTextFieldsOffset(flags), player::PartsLayoutOf(flags).end) << flags;
    EXPECT_GE(player::RichTextObjectSize(nullptr), static_cast<std::int32_t>(sizeof(player::RichTextObject)));
  }
  StartRichText(kTwoWords, 0, 100, 60, 0x330);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  // The record has to reach to the end of the fields at their offset for these flags, not just to
  // the size of the plain struct.
  EXPECT_GE(object->recordSize, static_cast<std::int32_t>(player::RichTextFieldsOffset(0x330) + sizeof(RichTextFields)));
  EXPECT_NE(Fields(object).document, nullptr);
}

TEST_F(RichTextObject, TextThatDoesNotLoadGivesTheDefaultDocumentAndNoObject) {
  // The document fails while the object is being made, so the creation is undone: no number is
  // given and the count of live objects is back at 0.
  StartRichText("not rtf");
  EXPECT_EQ(Create(kRichTextHandle), -1);
  EXPECT_EQ(frame.runHeader->liveObjects, 0);

  // Ends the first run by hand, so that a second one with a text that loads can be started within
  // the same test.
  RichTextFixture::TearDown();
  StartRichText(kTwoWords);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  const std::string broken = "{\\rtx1 broken}";
  // On an object that already exists a failed load returns false but still replaces the text: the
  // old words are gone, and a default document with one empty paragraph stands in their place.
  EXPECT_FALSE(player::LoadRichText(object, reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()));
  ASSERT_NE(Fields(object).document, nullptr);
  EXPECT_STREQ(Document(object).fonts.at(0).name, "Arial");
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)), std::vector<std::string>{"\n"});
}

TEST_F(RichTextObject, ScrollBarsAreChildWindowsOfThePlayWindow) {
  StartRichText(LongRtf(), player::kRichTextVerticalBar | player::kRichTextHorizontalBar);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  RichTextFields& fields = Fields(object);
  ASSERT_NE(fields.windows.vertical, nullptr);
  ASSERT_NE(fields.windows.horizontal, nullptr);
  wchar_t name[32] = {};
  GetClassNameW(fields.windows.vertical, name, 32);
  EXPECT_EQ(lstrcmpiW(name, L"SCROLLBAR"), 0);
  EXPECT_EQ(GetParent(fields.windows.vertical), frame.runHeader->frameWindow);
  EXPECT_TRUE(GetWindowLongW(fields.windows.vertical, GWL_STYLE) & SBS_VERT);
  const RtfText& text = *Document(object).CurrentText();
  int low = 0, high = 0;
  GetScrollRange(fields.windows.vertical, SB_CTL, &low, &high);
  // The farthest useful scroll. With the text starting at 0 and 500 high, 500 - 60 = 440 brings
  // its last line to the object's lower edge.
  EXPECT_EQ(high, (text.rect.bottom - text.rect.top) - 60 - text.rect.top);
  GetScrollRange(fields.windows.horizontal, SB_CTL, &low, &high);
  // Measured against the object's full width of 100, not against the 88 left beside the vertical
  // bar.
  EXPECT_EQ(high, (text.rect.right - text.rect.left) - 100 - text.rect.left);
  // Subclassed through slot 11: the bars name their object.
  EXPECT_EQ(GetPropW(fields.windows.vertical, MAKEINTATOM(player::Atoms().krdp)), object);

  // Displayed, the bars take their places at the object's edges and show.
  EXPECT_EQ(player::DisplayRichTextObject(object), 0);
  RECT bar{};
  GetWindowRect(fields.windows.vertical, &bar);
  // GetWindowRect answers in screen coordinates, while the object's display edges are relative to
  // the frame window. The rectangle is converted as its two corner points.
  MapWindowPoints(nullptr, frame.runHeader->frameWindow, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.right, object->displayRight);
  EXPECT_EQ(bar.left, object->displayRight - fields.barWidth);
  // A child window counts as visible only if its parents are too, so the check is waived when the
  // play window itself is hidden.
  EXPECT_TRUE(IsWindowVisible(fields.windows.vertical) || !IsWindowVisible(frame.runHeader->frameWindow));
  EXPECT_EQ(fields.request, 0u);

  // Copied first, because the fields go away with the object.
  HWND vertical = fields.windows.vertical;
  player::DestroyObject(*frame.runHeader, object->number, false);
  EXPECT_FALSE(IsWindow(vertical));
}

TEST_F(RichTextObject, ShortTextHasNoBars) {
  // Both bars are asked for, but at 300 by 200 the text fits both ways, so the flags alone make no
  // window.
  StartRichText(kTwoWords, player::kRichTextVerticalBar | player::kRichTextHorizontalBar, 300, 200);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Fields(object).windows.vertical, nullptr);
  EXPECT_EQ(Fields(object).windows.horizontal, nullptr);
}

TEST_F(RichTextObject, TheBarsScrollByLinesAndPagesWithinTheRange) {
  StartRichText(LongRtf(), player::kRichTextVerticalBar | player::kRichTextHorizontalBar);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  RichTextFields& fields = Fields(object);
  HWND vertical = fields.windows.vertical;
  HWND horizontal = fields.windows.horizontal;
  ASSERT_NE(vertical, nullptr);
  const std::int32_t rangeY = player::RichTextScrollRangeY(object);
  const std::int32_t rangeX = player::RichTextScrollRangeX(object);
  // The steps below go down to 72, so a smaller range could limit them and hide a wrong step size.
  ASSERT_GT(rangeY, 200);
  auto send = [&](UINT message, WPARAM code, HWND bar) {
    return player::RichTextScrollMessage(frame.runHeader, frame.runHeader->frameWindow, message, code,
                                         reinterpret_cast<LPARAM>(bar));
  };
  // Each step starts from the scroll the one before left. A line is 12 down or 8 across, and a
  // page is the object's size: 12 + 60 = 72, back to 12, then 12 - 60 is held at 0; across, 8 +
  // 100 = 108 unless the range is shorter. The SB_LINEDOWN and SB_PAGEDOWN codes have the same
  // values as their horizontal counterparts.
  const struct {
    UINT message;
    WPARAM code;
    std::int32_t expected;
  } steps[] = {
      {WM_VSCROLL, SB_LINEDOWN, 12},
      {WM_VSCROLL, SB_LINEDOWN, 24},
      {WM_VSCROLL, SB_LINEUP, 12},
      {WM_VSCROLL, SB_PAGEDOWN, 72},
      {WM_VSCROLL, SB_PAGEUP, 12},
      {WM_VSCROLL, SB_PAGEUP, 0},  // never below 0
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 50},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30000), rangeY},  // never past the range
      {WM_VSCROLL, SB_ENDSCROLL, rangeY},
      {WM_HSCROLL, SB_LINEDOWN, 8},
      {WM_HSCROLL, SB_PAGEDOWN, std::min(108, rangeX)},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(send(step.message, step.code, step.message == WM_VSCROLL ? vertical : horizontal), 4u);
    const std::int32_t scroll = step.message == WM_VSCROLL ? Document(object).scrollY : Document(object).scrollX;
    EXPECT_EQ(scroll, step.expected) << step.code;
    // The bar's thumb has to follow the limited value, not the one that was asked for.
    EXPECT_EQ(GetScrollPos(step.message == WM_VSCROLL ? vertical : horizontal, SB_CTL), step.expected);
  }
  // Other messages, and bars of no rich-text object, are not answered.
  EXPECT_EQ(send(WM_PAINT, 0, vertical), 0u);
  EXPECT_EQ(send(WM_VSCROLL, SB_LINEDOWN, nullptr), 0u);
  EXPECT_EQ(send(WM_VSCROLL, SB_LINEDOWN, frame.runHeader->frameWindow), 0u);
}

TEST_F(RichTextObject, TheFrameStepAsksForADisplayAndNotesMoves) {
  StartRichText(kTwoWords);
  ObjectHeader* object = MakeRichText(10, 20);
  ASSERT_NE(object, nullptr);
  RichTextFields& fields = Fields(object);
  // Cleared so that the bits seen afterwards come from the step alone.
  fields.request = 0;
  EXPECT_EQ(player::RichTextFrameStep(object), 2);
  EXPECT_EQ(fields.lastX, 10);
  EXPECT_EQ(fields.lastY, 20);
  EXPECT_EQ(fields.request, 0x70u);
  fields.request = 0;
  EXPECT_EQ(player::RichTextFrameStep(object), 2);
  // The object has not moved this time, so the display is asked for on an unmoved step too.
  EXPECT_EQ(fields.request, 0x70u);
  object->x = 70000;  // compared with the 16-bit position sign-extended
  player::RichTextFrameStep(object);
  // Only the low 16 bits are kept: 70000 - 65536 = 4464.
  EXPECT_EQ(fields.lastX, static_cast<std::int16_t>(70000));
}

TEST_F(RichTextObject, ItIsDrawnIntoTheWindowSurface) {
  StartRichText("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs40 WWWWW\\par}", 0, 200, 60);
  ObjectHeader* object = MakeRichText(10, 20);
  ASSERT_NE(object, nullptr);
  player::DisplayRichTextObject(object);
  // The document stands at the object's place, in its background colour.
  EXPECT_EQ(Document(object).view.left, 10);
  EXPECT_EQ(Document(object).view.top, 20);
  int red = 0, white = 0;
  for (std::int32_t y = 20; y < 80; ++y) {
    for (std::int32_t x = 10; x < 210; ++x) {
      // A COLORREF has red in its lowest byte, so 0x0000FF is pure red. The mask drops the top
      // byte, which is no part of the colour.
      COLORREF32 colour = 0;
      surface.GetPixel(x, y, &colour);
      red += (colour & 0xFFFFFF) == 0x0000FF;
      white += (colour & 0xFFFFFF) == 0xFFFFFF;
    }
  }
  // The bounds are low for an area of 200 by 60, 12000 pixels, because the letters come from a
  // real font whose shapes and smoothed edges vary.
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 1000);
  COLORREF32 outside = 0;
  // Lies outside the object and must still have the grey that SetUp filled in.
  surface.GetPixel(5, 5, &outside);
  EXPECT_EQ(outside & 0xFFFFFF, 0x808080u);
}

TEST_F(RichTextObject, DestructionTakesItsFontsAndWindows) {
  player::test::MeasuredFonts().clear();
  // Has to be in place before the object is made, so that the fonts of its first layout are
  // recorded as well.
  player::ScopedRtfFontMeasurer measurer(player::test::FixedRtfMeasures);
  StartRichText(LongRtf(), player::kRichTextVerticalBar);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  player::DisplayRichTextObject(object);
  // Without this the loop at the end could pass with no font to look at.
  ASSERT_FALSE(player::test::MeasuredFonts().empty());
  HWND bar = Fields(object).windows.vertical;
  ASSERT_NE(bar, nullptr);
  player::DestroyObject(*frame.runHeader, object->number, true);
  EXPECT_FALSE(IsWindow(bar));
  for (HFONT font : player::test::MeasuredFonts()) EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(RichTextObject, APositionSavedAtZoom150IsRestoredAndRescaled) {
  StartRichText(LongRtf());
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  Act(object, 80, 40);
  Act(object, 81, 60);
  Act(object, 82, 150);  // 40, 60 at 100 become 60, 90
  EXPECT_EQ(Document(object).scrollX, 60);
  EXPECT_EQ(Document(object).scrollY, 90);
  // Three 32-bit values, lowest byte first: the scroll across, the scroll down and the zoom.
  std::uint8_t saved[12] = {};
  ASSERT_EQ(player::SaveRichTextState(object, saved, sizeof saved), 12u);
  const std::uint8_t expected[12] = {60, 0, 0, 0, 90, 0, 0, 0, 150, 0, 0, 0};
  EXPECT_EQ(std::memcmp(saved, expected, 12), 0);

  // Goes back to zoom 100 so that loading has a real change to make. The scrolls are set to 60 and
  // 90 first and the zoom after them, which gives 60 * 150 / 100 = 90 and 90 * 150 / 100 = 135.
  Act(object, 82, 100);
  Act(object, 80, 0);
  Act(object, 81, 0);
  ASSERT_TRUE(player::LoadRichTextState(object, saved, sizeof saved));
  // The scrolls as saved, then rescaled by the zoom change 100 -> 150.
  EXPECT_EQ(Document(object).zoom, 150);
  EXPECT_EQ(Document(object).scrollX, 90);
  EXPECT_EQ(Document(object).scrollY, 135);
  // One byte short of the twelve is refused.
  EXPECT_FALSE(player::LoadRichTextState(object, saved, 11));
}

TEST_F(RichTextObject, ZoomOutsideItsRangeIsIgnored) {
  StartRichText(LongRtf());
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  Act(object, 80, 10);
  Act(object, 81, 20);
  // 0 and 1001 lie just outside the accepted 1 to 1000. The scrolls must not be rescaled by a
  // refused zoom either, which the values after the next change show.
  for (Word zoom : {0, 1001, -4}) {
    Act(object, 82, zoom);
    EXPECT_EQ(Document(object).zoom, 100);
  }
  Act(object, 82, 200);
  // From 100 to 200 the scrolls of 10 and 20 double along with the text.
  EXPECT_EQ(Document(object).scrollX, 20);
  EXPECT_EQ(Document(object).scrollY, 40);
  EXPECT_EQ(Expression(object, 84), 200);
  EXPECT_EQ(Expression(object, 80), 20);
  EXPECT_EQ(Expression(object, 81), 40);
}

TEST_F(RichTextObject, ASetScrollIsKeptAsGivenAndTheBarLimited) {
  StartRichText(LongRtf(), player::kRichTextVerticalBar);
  ObjectHeader* object = MakeRichText();
  ASSERT_NE(object, nullptr);
  // Unlike a scroll message, the action does not limit the document's own scroll; only the thumb
  // is held to the range.
  Act(object, 81, 100000);
  EXPECT_EQ(Document(object).scrollY, 100000);
  EXPECT_EQ(GetScrollPos(Fields(object).windows.vertical, SB_CTL), player::RichTextScrollRangeY(object));
  Act(object, 81, -5);
  EXPECT_EQ(GetScrollPos(Fields(object).windows.vertical, SB_CTL), 0);
}

}  // namespace
}  // namespace qvx::test
