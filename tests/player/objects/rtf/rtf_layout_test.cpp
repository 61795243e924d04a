/*
 * Loads short RTF strings and checks the geometry that the load leaves behind: words, lines,
 * rectangles, fonts and hit tests. LaidOut sets the view, flags and zoom and then loads, so a test
 * can read the result at once. Word and line measures are in twips and rectangles in pixels,
 * converted as (twips + 7) / 15. Tests that depend on measures hold a FixedMetrics object,
 * declared before the first document, so that their numbers do not hang on installed fonts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf_fixture.h"

namespace qvx::player {
namespace {

using test::LoadedDocument;
using test::ParagraphOf;

// A document of the given view width, laid out with the fixed measures
// (a default character is 8 pixels, 120 twips, wide and 16 pixels high).
test::DocumentPointer LaidOut(std::string_view rtf, std::int32_t viewWidth = 640, std::uint32_t flags = 0,
                              std::int32_t zoom = 100) {
  // The size, flags and zoom go in before the text, because the load lays the document out with
  // them and the tests read the lines without another layout.
  test::DocumentPointer document = test::NewDocument();
  SetRtfDocumentProperty(*document, viewWidth, 480, kRtfPropertySize);
  SetRtfDocumentProperty(*document, flags, 0, 10);
  SetRtfDocumentProperty(*document, zoom, 0, kRtfPropertyZoom);
  LoadRtfDocument(*document, nullptr, test::TextBytes(rtf), rtf.size());
  return document;
}

// One expected line, with x and width in twips. The paragraph mark is a word too and takes part in
// wordCount and width.
struct LineCase {
  std::int32_t firstWord;
  std::int32_t wordCount;
  std::int32_t x;
  std::int32_t width;
};

// Expects line i at y = i * 240 (16 pixels of 15 twips), which fits text of the default height
// alone. A wrong line count leaves this function before the lines are indexed, but the calling
// test goes on.
void ExpectLines(const RtfParagraph& paragraph, const std::vector<LineCase>& expected, const char* what) {
  ASSERT_EQ(paragraph.lines.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RtfLine& line = paragraph.lines[i];
    EXPECT_EQ(line.firstWord, expected[i].firstWord) << what << " line " << i;
    EXPECT_EQ(line.wordCount, expected[i].wordCount) << what << " line " << i;
    EXPECT_EQ(line.x, expected[i].x) << what << " line " << i;
    EXPECT_EQ(line.width, expected[i].width) << what << " line " << i;
    EXPECT_EQ(line.y, static_cast<std::int32_t>(i) * 240) << what << " line " << i;
    EXPECT_EQ(line.height, 240) << what << " line " << i;
  }
}

TEST(RtfLayout, WordsEndAfterTheirSpacesAndTabsAndLineFeedsStandAlone) {
  RtfParagraph paragraph;
  paragraph.text = "  ab  cd\t\tef\ng";
  SplitRtfWords(paragraph);
  std::vector<std::string> words;
  for (const RtfWord& word : paragraph.words) words.push_back(paragraph.text.substr(word.first, word.length));
  EXPECT_EQ(words, (std::vector<std::string>{"  ", "ab  ", "cd", "\t", "\t", "ef", "\n", "g"}));
}

TEST(RtfLayout, LinesBreakBeforeTheWordThatDoesNotFit) {
  test::FixedMetrics metrics;
  // A view of 100 pixels holds 1500 twips: "aaaa " and "bbbb " (600 each) fit, "cccc" does not.
  auto document = LaidOut("{\\rtf1 aaaa bbbb cccc\\par}", 100);
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  // The mark is word 3, so the second line is 480 + 120 = 600 wide. With "cccc" the first line
  // would reach 1200 + 480 = 1680, past 1500.
  ExpectLines(paragraph, {{0, 2, 0, 1200}, {2, 2, 0, 600}}, "breaking");
  EXPECT_EQ(paragraph.height, 480);
  EXPECT_EQ(paragraph.rect, (RtfRect{0, 0, 80, 32}));

  // A word wider than the view stays alone on its line.
  document = LaidOut("{\\rtf1 aaaaaaaaaaaaaaaaaaaa\\par}", 100);
  // The line keeps its 2400 twips beyond the view's 1500, and the mark starts the next line.
  ExpectLines(ParagraphOf(*document, 0), {{0, 1, 0, 2400}, {1, 1, 0, 120}}, "a long word");
}

TEST(RtfLayout, AlignmentPlacesTheLines) {
  test::FixedMetrics metrics;
  // "ab" and the paragraph mark: 360 twips in an available width of 1500.
  const struct {
    const char* rtf;
    // In twips: at the right 1500 - 360 = 1140, less 300 for \ri300 or for \li150 counted twice;
    // centred 1140 / 2 = 570.
    std::int32_t x;
    std::int32_t width;
    // In pixels, with the left indent added to x: for \li150 the left edge is 56 + 10 = 66. A
    // first-line indent is part of both x and width, so \fi150 runs from 10 to 10 + 510 / 15 = 44.
    RtfRect line;
  } cases[] = {
      {"{\\rtf1\\qr ab\\par}", 1140, 360, {76, 0, 100, 16}},
      {"{\\rtf1\\qr\\li150 ab\\par}", 840, 360, {66, 0, 90, 16}},  // ends at the right less the left indent
      {"{\\rtf1\\qr\\ri300 ab\\par}", 840, 360, {56, 0, 80, 16}},
      {"{\\rtf1\\qc ab\\par}", 570, 360, {38, 0, 62, 16}},
      {"{\\rtf1\\qj ab\\par}", 0, 360, {0, 0, 24, 16}},
      {"{\\rtf1\\fi150 ab\\par}", 150, 510, {10, 0, 44, 16}},
  };
  for (const auto& c : cases) {
    auto document = LaidOut(c.rtf, 100);
    const RtfParagraph& paragraph = ParagraphOf(*document, 0);
    ASSERT_EQ(paragraph.lines.size(), 1u) << c.rtf;
    EXPECT_EQ(paragraph.lines[0].x, c.x) << c.rtf;
    EXPECT_EQ(paragraph.lines[0].width, c.width) << c.rtf;
    EXPECT_EQ(RtfLineRect(*document, paragraph, paragraph.lines[0]), c.line) << c.rtf;
  }
}

TEST(RtfLayout, TabsGoToTheNextStop) {
  test::FixedMetrics metrics;
  const struct {
    std::string rtf;
    std::int32_t tab;  // word index of the tab
    // The distance to the stop in whole pixels: from 120 to the default stop at 720 it is 607 / 15
    // = 40 pixels, or 600 twips. The stop at 300 is not moved by the left indent of 100.
    std::int32_t width;
  } cases[] = {
      {"{\\rtf1 a\\tab b\\par}", 1, (720 - 120 + 7) / 15 * 15},
      {"{\\rtf1\\tx200 a\\tab b\\par}", 1, (200 - 120 + 7) / 15 * 15},
      {"{\\rtf1\\li600\\tab b\\par}", 0, 600},  // x 0 is below the left indent: to the left indent
      {"{\\rtf1\\li100\\tx300 a\\tab b\\par}", 1, (300 - 120 + 7) / 15 * 15},
      {"{\\rtf1 " + std::string(73, 'a') + "\\tab b\\par}", 1, 0},  // past the twelfth stop (8640)
  };
  for (const auto& c : cases) {
    auto document = LaidOut(c.rtf);
    const RtfParagraph& paragraph = ParagraphOf(*document, 0);
    ASSERT_GT(paragraph.words.size(), static_cast<std::size_t>(c.tab)) << c.rtf;
    EXPECT_EQ(paragraph.words[static_cast<std::size_t>(c.tab)].width, c.width) << c.rtf;
  }
}

TEST(RtfLayout, ParagraphsStackWithTheirSpaces) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1\\sb150\\sa300 a\\par\\pard b\\par}");
  const RtfParagraph& first = ParagraphOf(*document, 0);
  // The spaces count in the height: (690 + 7) / 15 = 46 pixels. The line itself starts 150 / 15 =
  // 10 pixels down.
  EXPECT_EQ(first.height, 150 + 300 + 240);
  EXPECT_EQ(first.rect, (RtfRect{0, 0, 16, 46}));
  const RtfParagraph& second = ParagraphOf(*document, 1);
  EXPECT_EQ(second.rect, (RtfRect{0, 46, 16, 62}));
  EXPECT_EQ(RtfLineRect(*document, first, first.lines[0]), (RtfRect{0, 10, 16, 26}));
  EXPECT_EQ(document->texts[0].rect, (RtfRect{0, 0, 16, 62}));
  EXPECT_EQ(document->width, 16);
  EXPECT_EQ(document->height, 62);
}

TEST(RtfLayout, ZoomMakesLargerFontsAndKeepsThePlaces) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1 ab\\par}", 640, 0, 200);
  ASSERT_FALSE(document->cache.empty());
  EXPECT_EQ(document->cache[0].description.lfHeight, -32);  // 24 * 100 / 144 = 16, times 2
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  // Measured with the zoomed font, the words keep their unzoomed twips...
  EXPECT_EQ(paragraph.words[0].width, 240);
  EXPECT_EQ(paragraph.words[0].height, 240);
  // ...and their pixels grow with the zoom: ((240 + 7) / 15) * 200 / 100.
  EXPECT_EQ(paragraph.rect.bottom, 32);
  // Relaid out at zoom 200, a paragraph keeps the places it had.
  RtfRect redraw;
  // The 0 says that the height did not change; a paragraph that grows by a line gives 1.
  EXPECT_EQ(RelayoutRtfParagraph(*document, redraw, {}), 0);
  EXPECT_EQ(ParagraphOf(*document, 0).words[0].width, 240);
}

TEST(RtfLayout, FontsAreNoTallerThanCanBeDrawn) {
  test::FixedMetrics metrics;
  const struct {
    const char* rtf;
    std::int32_t zoom;
    // The size is divided before the zoom is applied, rounding down each time: 30815 * 100 / 144 =
    // 21399, then * 416 / 100 = 89019. The cut to signed 16 bits comes before the limits of 1 and
    // 1024, so 36110 becomes -29426 and ends as 1.
    LONG height;
  } cases[] = {
      {"{\\rtf1\\fs2000 x\\par}", 100, -1024},   // 2000 * 100 / 144 = 1388
      {"{\\rtf1\\fs30815 x\\par}", 416, -1024},  // 89019, kept to 16 bits: 23483
      {"{\\rtf1\\fs26000 x\\par}", 200, -1},     // 36110, kept to 16 bits: negative
      {"{\\rtf1\\fs1400 x\\par}", 100, -972},
  };
  for (const auto& c : cases) {
    auto document = LaidOut(c.rtf, 640, 0, c.zoom);
    ASSERT_FALSE(document->cache.empty()) << c.rtf;
    EXPECT_EQ(document->cache[0].description.lfHeight, c.height) << c.rtf;
  }
}

TEST(RtfLayout, HiddenTextTakesNoWidthUnlessShown) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1 a{\\v hidden}b\\par}");
  // No space parts the pieces, so "ahiddenb" is one word across its runs: two letters of 120 count
  // here, eight with the flag.
  EXPECT_EQ(ParagraphOf(*document, 0).words[0].width, 240);
  document = LaidOut("{\\rtf1 a{\\v hidden}b\\par}", 640, kRtfShowHidden);
  EXPECT_EQ(ParagraphOf(*document, 0).words[0].width, 960);
}

TEST(RtfLayout, TheParagraphMarkTakesTheFontOfTheTextBeforeIt) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f1\\fs48 ab{\\f0\\fs20\\par}}");
  const auto& runs = ParagraphOf(*document, 0).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].font, 1);
  EXPECT_EQ(runs[1].size, 48);
  // 0x4000 tells a paragraph mark and 0x2000 an explicit \fs; the reader tests check each on its
  // own.
  EXPECT_EQ(runs[1].flags & 0x7000u, 0x7000u);

  // The last run of a paragraph left open is text, not a mark.
  document = LaidOut("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f1\\fs48 ab\\f0\\fs20 cd}");
  const auto& open = ParagraphOf(*document, 0).runs;
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[1].font, 0);
  EXPECT_EQ(open[1].size, 20);
}

TEST(RtfLayout, InverseTextSwapsItsColours) {
  auto document = LoadedDocument("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\cinverse x\\par}");
  // White and red change places. The results carry 0x02 in the top byte, the PALETTERGB form, and
  // red is the low byte of a COLORREF.
  document->background = 0x00FFFFFF;
  COLORREF text = 0, back = 0;
  RtfRunColours(*document, ParagraphOf(*document, 0).runs[0], text, back);
  EXPECT_EQ(text, 0x02FFFFFFu);
  EXPECT_EQ(back, 0x020000FFu);
}

TEST(RtfLayout, HitTestsFindParagraphsLinesAndWords) {
  test::FixedMetrics metrics;
  // Left indent 300 twips (20 pixels): words "ab " at 20-44, "cd" at 44-60 and the mark at 60-68.
  auto document = LaidOut("{\\rtf1\\li300 ab cd\\par x\\par}");
  const struct {
    std::int32_t x;
    // Points beside the text still find a word: 5 lies in the left indent, 75 right of the mark's
    // end at 68. A right edge belongs to the next word, so 44 gives word 1.
    std::int32_t word;
  } cases[] = {{5, 0}, {20, 0}, {43, 0}, {44, 1}, {59, 1}, {62, 2}, {75, 2}};
  for (const auto& c : cases) {
    RtfPosition position{};
    const void* hit = HitTestRtfDocument(*document, position, kRtfLevelWord, c.x, 8);
    ASSERT_NE(hit, nullptr) << c.x;
    EXPECT_EQ(hit, &ParagraphOf(*document, 0).words[static_cast<std::size_t>(c.word)]) << c.x;
    EXPECT_EQ(position.word, c.word) << c.x;
    EXPECT_EQ(position.paragraph, 0) << c.x;
  }
  RtfPosition position{};
  EXPECT_EQ(HitTestRtfDocument(*document, position, kRtfLevelParagraph, 30, 20), &ParagraphOf(*document, 1));
  EXPECT_EQ(position.paragraph, 1);
  EXPECT_EQ(HitTestRtfDocument(*document, position, kRtfLevelLine, 30, 20), &ParagraphOf(*document, 1).lines[0]);
  EXPECT_EQ(HitTestRtfDocument(*document, position, kRtfLevelWord, 30, 40), nullptr);  // below the text
  EXPECT_EQ(HitTestRtfDocument(*document, position, kRtfLevelWord, 200, 8), nullptr);  // right of the text
}

TEST(RtfLayout, ElementRectanglesOfWordsAndCharacters) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1\\li300 ab cd\\par}");
  RtfRect rect;
  EXPECT_NE(GetRtfElementRect(*document, rect, {0, 0, 0, 1, 0}, kRtfLevelWord), nullptr);
  EXPECT_EQ(rect, (RtfRect{44, 0, 60, 16}));
  // The last index counts characters from the start of the paragraph, not of the word: 4 is the
  // "d", 8 pixels after word 1 starts at 44.
  EXPECT_NE(GetRtfElementRect(*document, rect, {0, 0, 0, 1, 4}, kRtfLevelCharacter), nullptr);
  EXPECT_EQ(rect, (RtfRect{52, 0, 60, 16}));
  EXPECT_NE(GetRtfElementRect(*document, rect, {0, 0, 0, 0, 0}, kRtfLevelLine), nullptr);
  EXPECT_EQ(rect, (RtfRect{20, 0, 68, 16}));
  EXPECT_NE(GetRtfElementRect(*document, rect, {0, 0, 0, 0, 0}, kRtfLevelParagraph), nullptr);
  EXPECT_EQ(rect, (RtfRect{20, 0, 88, 16}));
  // The fields are text, paragraph, line, word and character, and each position is off in one of
  // them. Word 3 is the first past "ab ", "cd" and the mark.
  for (const RtfPosition bad : {RtfPosition{0, 1, 0, 0, 0}, RtfPosition{1, 0, 0, 0, 0}, RtfPosition{0, 0, 1, 0, 0},
                                RtfPosition{0, 0, 0, 3, 0}, RtfPosition{0, -1, 0, 0, 0}}) {
    EXPECT_EQ(GetRtfElementRect(*document, rect, bad, kRtfLevelWord), nullptr);
  }
  EXPECT_EQ(GetRtfElementRect(*document, rect, {0, 0, 0, 0, 99}, kRtfLevelCharacter), nullptr);
}

TEST(RtfLayout, ARelayoutReportsTheAreaToRepaint) {
  test::FixedMetrics metrics;
  auto document = LaidOut("{\\rtf1 abc\\par def\\par}", 100);
  RtfParagraph& first = document->texts[0].paragraphs[0];
  first.text.insert(1, "x");
  // The runs must go on covering the text without a gap, so the text run grows and the mark's run
  // moves along.
  first.runs[0].length += 1;
  first.runs[1].start += 1;
  RtfRect redraw;
  EXPECT_EQ(RelayoutRtfParagraph(*document, redraw, {}), 0);
  EXPECT_EQ(redraw, (RtfRect{0, 0, 40, 16}));  // the union of the old and the new rectangle

  first.text.insert(1, "yyyyyyyyyy ");
  first.runs[0].length += 11;
  first.runs[1].start += 11;
  // Now "ayyyyyyyyyy " takes 12 * 120 = 1440 of the 1500 twips and "xbc" moves to a second line.
  // The 1 reports the new height, which pushes the next paragraph from 16 down to 32.
  EXPECT_EQ(RelayoutRtfParagraph(*document, redraw, {}), 1);
  // Taller now: the view's whole width, down to the view's bottom.
  EXPECT_EQ(redraw, (RtfRect{0, 0, 100, 480}));
  EXPECT_EQ(ParagraphOf(*document, 1).rect.top, 32);
}

}  // namespace
}  // namespace qvx::player
