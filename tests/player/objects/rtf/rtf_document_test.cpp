/*
 * Checks the rich-text document model without drawing it: how runs are joined and split, how
 * properties and tables change, how fragments go in, and how positions, searches and fonts behave
 * at their limits. Tests that depend on layout create the fixture's FixedMetrics before loading,
 * because loading already measures fonts and the widths must be predictable. Documents are held by
 * a pointer that destroys them, while parsed fragments are plain pointers which the test destroys
 * itself. Editing calls return 1 when something changed and 0 when nothing did, so the tests check
 * that result first and then read the runs and texts left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objects/rtf/rtf_indexes.h"
#include "objects/rtf/rtf_search.h"
#include "rtf_fixture.h"

namespace qvx::player {
namespace {

using test::TextBytes;
using test::LoadedDocument;
using test::ParagraphOf;
using test::ParagraphTexts;

TEST(RtfDocument, StartsEmptyWithTheDefaultView) {
  auto document = test::NewDocument();
  EXPECT_EQ(document->view, (RtfRect{0, 0, 640, 480}));
  EXPECT_EQ(document->zoom, 100);
  EXPECT_EQ(document->background, GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(document->texts.empty());
}

// Runs are stretches of one format over the paragraph's single text string, so appending with an
// equal format lengthens the last run, and another format opens a new run at the current text
// length.
TEST(RtfDocument, AppendingJoinsRunsOfOneFormat) {
  auto document = test::NewDocument();
  RtfParagraph* paragraph = OpenRtfParagraph(*document, RtfParagraphFormat{});
  ASSERT_NE(paragraph, nullptr);
  RtfCharFormat plain;
  AppendRtfRun(*document, *paragraph, plain, "ab", 2);
  AppendRtfRun(*document, *paragraph, plain, "cd", 2);
  ASSERT_EQ(paragraph->runs.size(), 1u);
  EXPECT_EQ(paragraph->runs[0].length, 4);
  EXPECT_EQ(paragraph->text, "abcd");

  RtfCharFormat bold;
  bold.flags = kRtfBold;
  AppendRtfRun(*document, *paragraph, bold, "ef", 2);
  ASSERT_EQ(paragraph->runs.size(), 2u);
  // The start is an offset into the paragraph's text: "abcd" is already there, so the bold run
  // begins at 4.
  EXPECT_EQ(paragraph->runs[1].start, 4);
  EXPECT_EQ(paragraph->runs[1].length, 2);

  RtfCharFormat capitals;
  capitals.flags = kRtfCapitals;
  AppendRtfRun(*document, *paragraph, capitals, "gh", 2);
  RtfCharFormat smallCapitals;
  smallCapitals.flags = kRtfSmallCapitals;
  AppendRtfRun(*document, *paragraph, smallCapitals, "ij", 2);
  // Both kinds of capitals are stored as upper case letters in the text itself, so the original
  // case cannot be read back from it.
  EXPECT_EQ(paragraph->text, "abcdefGHIJ");
}

TEST(RtfDocument, CopyingAFormatGivesTheChangedBits) {
  RtfCharFormat target;
  RtfCharFormat source;
  source.flags = kRtfBold | kRtfItalic;
  source.font = 2;
  source.size = 30;
  source.textColour = 1;
  source.backColour = 1;
  source.outlineColour = 3;
  source.hatchColour = 4;
  target.flags = kRtfItalic;
  // Seven differences give seven bits: bold, the font, the size and the four colours. Italic is
  // already on in the target, so it adds none. The second call below finds the formats equal and
  // returns 0, which lets a caller use the result as a test for change.
  EXPECT_EQ(CopyRtfRunFormat(target, source), 0x0001u | 0x1000 | 0x2000 | 0x400 | 0x800 | 0x40 | 0x100);
  EXPECT_EQ(target, source);
  EXPECT_EQ(CopyRtfRunFormat(target, source), 0u);
}

TEST(RtfDocument, SetsItsProperties) {
  auto document = test::NewDocument();
  // Property 0 moves the view and keeps its size: 640 by 480 at (10, 20) ends at (650, 500).
  // Repeating the same values returns 0.
  EXPECT_EQ(SetRtfDocumentProperty(*document, 10, 20, 0), 1);
  EXPECT_EQ(document->view, (RtfRect{10, 20, 650, 500}));
  EXPECT_EQ(SetRtfDocumentProperty(*document, 10, 20, 0), 0);
  // Property 1 sets the size and keeps the top left corner, so the right edge is 10 + 100 and the
  // bottom 20 + 50.
  EXPECT_EQ(SetRtfDocumentProperty(*document, 100, 50, 1), 1);
  EXPECT_EQ(document->view, (RtfRect{10, 20, 110, 70}));
  // Properties 2 and 3 set one scroll each from the first value; property 4 sets both at once.
  EXPECT_EQ(SetRtfDocumentProperty(*document, 7, 0, 2), 1);
  EXPECT_EQ(SetRtfDocumentProperty(*document, 9, 0, 3), 1);
  EXPECT_EQ(document->scrollX, 7);
  EXPECT_EQ(document->scrollY, 9);
  EXPECT_EQ(SetRtfDocumentProperty(*document, 1, 2, 4), 1);
  EXPECT_EQ(document->scrollX, 1);
  EXPECT_EQ(document->scrollY, 2);
  EXPECT_EQ(SetRtfDocumentProperty(*document, 0x123456, 0, 6), 1);
  EXPECT_EQ(document->background, 0x123456u);
  EXPECT_EQ(SetRtfDocumentProperty(*document, 0x18, 0, 10), 1);
  // Property 9 reads the flags instead of setting them, so here the result is the value written
  // through property 10 and not a sign of change.
  EXPECT_EQ(SetRtfDocumentProperty(*document, 0, 0, 9), 0x18);
  EXPECT_EQ(document->flags, 0x18u);
}

TEST(RtfDocument, ZoomRescalesTheScrollsAndEmptiesTheFontCache) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 abc\\par}");
  ASSERT_FALSE(document->cache.empty());
  // The scrolls are set at zoom 100, so doubling the zoom must double them to keep the same place
  // in view: 30 becomes 60 and 45 becomes 90.
  SetRtfDocumentProperty(*document, 30, 45, 4);
  EXPECT_EQ(SetRtfDocumentProperty(*document, 200, 0, 5), 1);
  EXPECT_EQ(document->scrollX, 60);
  EXPECT_EQ(document->scrollY, 90);
  EXPECT_EQ(document->zoom, 200);
  EXPECT_TRUE(document->cache.empty());
  // A run refers to its font by index into the cache. Once the cache is emptied an old index would
  // point at nothing or at a different font, so the runs go back to -1.
  for (const RtfRun& run : ParagraphOf(*document, 0).runs) EXPECT_EQ(run.cacheEntry, -1);

  // 0, 1001 and -5 are out of range, while 200 is refused because it is already the zoom. A
  // refused call must leave the scrolls alone too, or they would drift from the zoom.
  for (std::int32_t refused : {0, 1001, 200, -5}) {
    EXPECT_EQ(SetRtfDocumentProperty(*document, refused, 0, 5), 0) << refused;
    EXPECT_EQ(document->zoom, 200);
    EXPECT_EQ(document->scrollX, 60);
  }
  // 150 * (33 * 100 / 200) / 100 in integers.
  SetRtfDocumentProperty(*document, 33, 33, 4);
  // Worked through: 33 * 100 / 200 is cut to 16, and 150 * 16 / 100 gives 24.
  EXPECT_EQ(SetRtfDocumentProperty(*document, 150, 0, 5), 1);
  EXPECT_EQ(document->scrollX, 24);
}

TEST(RtfDocument, TablesAreLookedUpByNumberAndClamped) {
  auto document = test::NewDocument();
  // Clamping needs at least one entry to fall back on, so an empty table gives null.
  EXPECT_EQ(RtfFontOfIndex(*document, 0), nullptr);
  AddRtfFont(*document, 5, 32, "Arial");
  AddRtfFont(*document, 7, 16, "Times New Roman");
  EXPECT_EQ(RtfFontIndexOfNumber(*document, 7), 1);
  // An unknown number gives index 0, the first font, and not a failure value. A caller cannot tell
  // it from a real match at 0.
  EXPECT_EQ(RtfFontIndexOfNumber(*document, 6), 0);
  EXPECT_STREQ(RtfFontOfIndex(*document, 99)->name, "Times New Roman");
  EXPECT_STREQ(RtfFontOfIndex(*document, -3)->name, "Arial");
  EXPECT_EQ(FindRtfFontByName(*document, "ARIAL"), 0);
  // The search by name ignores case and does report a miss, with -1, unlike the lookup by number.
  EXPECT_EQ(FindRtfFontByName(*document, "Courier"), -1);

  RtfFormatChange change;
  std::strcpy(change.fontName, "arial");
  // The name matches entry 0, so no font is added, but the entry's number changes from 5 to -1.
  EXPECT_EQ(UseRtfFont(*document, change), 0);
  EXPECT_EQ(document->fonts[0].number, -1);
  std::strcpy(change.fontName, "Courier New");
  change.family = 48;
  // No entry has this name, so one is appended as the third and takes its family from the change.
  EXPECT_EQ(UseRtfFont(*document, change), 2);
  EXPECT_EQ(document->fonts[2].family, 48);

  AddRtfColour(*document, 0, 0x02000000);
  AddRtfColour(*document, 1, 0x020000FF);
  EXPECT_EQ(RtfColourIndexOfNumber(*document, 1), 1);
  EXPECT_EQ(RtfColourIndexOfNumber(*document, 0), 0);
  EXPECT_EQ(RtfColourIndexOfNumber(*document, 9), 0);
  EXPECT_EQ(RtfColourOfIndex(*document, 1), 0x020000FF);
  // Colours are not clamped as fonts are: an index past the table gives -1.
  EXPECT_EQ(RtfColourOfIndex(*document, 2), -1);
  // An existing colour is found by its value, and its number is replaced, here 1 by 4. A value not
  // in the table is appended, as the last call shows.
  EXPECT_EQ(UseRtfColour(*document, 4, 0x020000FF), 1);
  EXPECT_EQ(document->colours[1].number, 4);
  EXPECT_EQ(UseRtfColour(*document, 5, 0x0200FF00), 2);
}

// Sets paragraph and character only; the other fields of both positions keep their defaults. The
// end character is not part of the range.
RtfRange Range(std::int32_t paragraph, std::int32_t start, std::int32_t endParagraph, std::int32_t end) {
  RtfRange range;
  range.start.paragraph = paragraph;
  range.start.character = start;
  range.end.paragraph = endParagraph;
  range.end.character = end;
  return range;
}

// The mask says which bits to touch and the values say what they become. Turning bold off
// therefore still needs the bit in the mask, since without it the change would leave bold as it
// is.
RtfFormatChange Bold(bool on) {
  RtfFormatChange change;
  change.mask = kRtfBold;
  change.values = on ? kRtfBold : 0;
  return change;
}

TEST(RtfDocument, AFormatChangeSplitsAndMergesRuns) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 abcdefghij\\par}");
  RtfRect redraw;
  // Characters 3 to 5 turn bold, so the run of ten is cut into 3, 3 and 4.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(0, 3, 0, 6), Bold(true)), 1);
  const auto& runs = ParagraphOf(*document, 0).runs;
  ASSERT_EQ(runs.size(), 4u);  // the paragraph mark is a run of its own
  EXPECT_EQ(runs[0].length, 3);
  EXPECT_EQ(runs[1].start, 3);
  EXPECT_EQ(runs[1].length, 3);
  EXPECT_EQ(runs[1].flags & kRtfBold, kRtfBold);
  EXPECT_EQ(runs[2].start, 6);
  EXPECT_EQ(runs[2].flags & kRtfBold, 0u);
  EXPECT_EQ(redraw.top, 0);
  EXPECT_GT(redraw.bottom, 0);

  // The ends are given in reverse order and must be put right by the call. With bold gone the
  // three pieces are equal again and merge into one run of ten, next to the mark's run.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(0, 6, 0, 3), Bold(false)), 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].length, 10);
  // Nothing to change, and an empty range.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(0, 0, 0, 10), Bold(false)), 0);
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(0, 4, 0, 4), Bold(true)), 0);
}

TEST(RtfDocument, AFormatChangeCrossesParagraphsAndSetsAlignment) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 abc\\par def\\par ghi\\par}");
  RtfFormatChange change;
  change.mask = kRtfTextColourSet | kRtfItalic;
  change.values = kRtfTextColourSet | kRtfItalic;
  change.textColour = 0x0000FF;
  change.alignment = 2;
  RtfRect redraw;
  // The range starts inside the first paragraph, covers the second entirely and stops after two
  // characters of the third.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(0, 1, 2, 2), change), 1);
  const auto& first = ParagraphOf(*document, 0).runs;
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0].flags & kRtfItalic, 0u);
  EXPECT_EQ(first[1].start, 1);
  EXPECT_EQ(first[1].flags & (kRtfItalic | kRtfTextColourSet), kRtfItalic | kRtfTextColourSet);
  // The change carries a plain colour; the run holds a table index, and the table entry has
  // 0x02000000 added.
  EXPECT_EQ(RtfColourOfIndex(*document, first[1].textColour), 0x020000FF);
  EXPECT_EQ(ParagraphOf(*document, 1).runs[0].flags & kRtfItalic, kRtfItalic);
  const auto& last = ParagraphOf(*document, 2).runs;
  EXPECT_EQ(last[0].length, 2);
  EXPECT_EQ(last[1].flags & kRtfItalic, 0u);
  // Alignment belongs to the paragraph, so it applies in full even where the range covers only
  // some of the characters.
  for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(ParagraphOf(*document, p).alignment, 2);
  // Positions past the end are bounded.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(1, 2, 99, 99999), Bold(true)), 1);
  // Here the start lies beyond the last paragraph as well, which leaves nothing to format.
  EXPECT_EQ(ApplyRtfFormat(*document, redraw, Range(50, 0, 60, 1), Bold(true)), 0);
}

TEST(RtfDocument, AFragmentEndingAParagraphSplitsTheTarget) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 abcd\\par}");
  const std::string rtf = "{\\rtf1\\b x\\par}";
  RtfDocument* fragment = ParseRtfFragment(*document, nullptr, TextBytes(rtf), rtf.size());
  ASSERT_NE(fragment, nullptr);
  RtfRect redraw;
  RtfPosition at;
  at.character = 2;
  // The fragment's text is "x" and a line feed, so "abcd" is cut at 2: the head takes the fragment
  // and the tail becomes a paragraph of its own.
  EXPECT_EQ(InsertRtfFragment(*document, redraw, at, *fragment), 1);
  // The checks come after this on purpose of ownership: the document must hold its own copies of
  // the fragment's contents.
  DestroyRtfDocument(fragment);
  ASSERT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"abx\n", "cd\n"}));
  const auto& runs = ParagraphOf(*document, 0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].start, 2);
  EXPECT_EQ(runs[1].flags & kRtfBold, kRtfBold);
  // The tail's runs must be counted from its own text again; "cd" stood at 2 before the split.
  EXPECT_EQ(ParagraphOf(*document, 1).runs[0].start, 0);
  // Touching rectangles and filled lines show that the new paragraph was laid out, not just
  // stored.
  EXPECT_EQ(ParagraphOf(*document, 1).rect.top, ParagraphOf(*document, 0).rect.bottom);
  EXPECT_FALSE(ParagraphOf(*document, 1).lines.empty());
}

TEST(RtfDocument, AFragmentWithoutALineFeedGoesIntoTheParagraph) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 abcd\\par}");
  const std::string text = "xy";
  RtfDocument* fragment = ParsePlainTextFragment(*document, nullptr, TextBytes(text), text.size());
  ASSERT_NE(fragment, nullptr);
  RtfRect redraw;
  RtfPosition at;
  at.character = 2;
  EXPECT_EQ(InsertRtfFragment(*document, redraw, at, *fragment), 1);
  EXPECT_EQ(ParagraphTexts(*document), std::vector<std::string>{"abxycd\n"});
  ASSERT_EQ(ParagraphOf(*document, 0).runs.size(), 2u);  // joined with its equal neighbours
  EXPECT_EQ(ParagraphOf(*document, 0).runs[0].length, 6);
  // A position past the end goes before the closing line feed.
  at.character = 999;
  // The same fragment is inserted repeatedly, so inserting must leave it unchanged.
  EXPECT_EQ(InsertRtfFragment(*document, redraw, at, *fragment), 1);
  EXPECT_EQ(ParagraphTexts(*document), std::vector<std::string>{"abxycdxy\n"});
  // Past the last paragraph the fragment's paragraph is added.
  at.paragraph = 7;
  at.character = 0;
  EXPECT_EQ(InsertRtfFragment(*document, redraw, at, *fragment), 1);
  EXPECT_EQ(ParagraphTexts(*document), (std::vector<std::string>{"abxycdxy\n", "xy"}));
  DestroyRtfDocument(fragment);

  // A fragment without texts has nothing to insert.
  RtfDocument empty;
  EXPECT_EQ(InsertRtfFragment(*document, redraw, at, empty), 0);
}

TEST(RtfDocument, StepsAPositionBack) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 ab cd\\par ef\\par}");
  // A second text, equal to the first, gives the step across a text boundary somewhere to start.
  document->texts.emplace_back(document->texts[0]);
  const struct {
    RtfPosition from;
    RtfPosition to;
  } cases[] = {
      {{0, 0, 0, 0, 4}, {0, 0, 0, 1, 3}},
      {{0, 1, 0, 0, 0}, {0, 0, 0, 2, 5}},  // the previous paragraph's line feed
      {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // the previous text, same paragraph and character
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  // The word is worked out afresh from the character: the first case comes in with word 0 and
  // leaves with word 1, as "cd" starts at character 3. The last case is the very beginning, where
  // the position stays put.
  for (const auto& c : cases) {
    RtfPosition position = c.from;
    StepRtfPositionBack(*document, position);
    EXPECT_EQ(position, c.to) << c.from.text << " " << c.from.paragraph << " " << c.from.character;
  }
}

TEST(RtfDocument, MemorySizeCountsTheText) {
  test::FixedMetrics metrics;
  auto shorter = LoadedDocument("{\\rtf1 ab\\par}");
  auto longer = LoadedDocument("{\\rtf1 abc\\par}");
  // Both texts have the same structure, so one more character makes exactly one byte of
  // difference.
  EXPECT_EQ(RtfTextMemorySize(longer->texts[0]) - RtfTextMemorySize(shorter->texts[0]), 1);
  auto two = LoadedDocument("{\\rtf1 ab\\par ab\\par}");
  // The RtfText itself is counted once however many paragraphs there are, so it is taken off
  // before doubling.
  EXPECT_GT(RtfTextMemorySize(two->texts[0]), 2 * (RtfTextMemorySize(shorter->texts[0]) - sizeof(RtfText)));
}

TEST(RtfDocument, LongParagraphsKeepTheirLengthsAndWidths) {
  test::FixedMetrics metrics;
  // 70 000 characters: past 16-bit lengths, run starts and twip widths.
  auto document = LoadedDocument("{\\rtf1 " + std::string(70000, 'a') + " b\\par}");
  const RtfParagraph& paragraph = ParagraphOf(*document, 0);
  // 70000 letters, a space, "b" and the paragraph mark make 70003.
  EXPECT_EQ(paragraph.Length(), 70003);
  EXPECT_EQ(paragraph.runs.at(0).length, 70002);
  EXPECT_EQ(paragraph.runs.at(1).start, 70002);
  ASSERT_EQ(paragraph.words.size(), 3u);
  // The space counts as part of the word before it, which gives 70001 characters at 120 twips
  // each.
  EXPECT_EQ(paragraph.words[0].width, 70001 * 120);
  EXPECT_EQ(paragraph.words[1].first, 70001);
  EXPECT_EQ(paragraph.lines.size(), 2u);  // the long word alone, then "b " and the mark
  EXPECT_EQ(paragraph.width, 70001 * 120);
}

TEST(RtfDocument, SearchStringsAndWordCopiesAreBounded) {
  test::FixedMetrics metrics;
  auto document = LoadedDocument("{\\rtf1 " + std::string(300, 'w') + "\\par}");
  const std::string longSearch(300, 'w');
  StartRtfSearch(*document, longSearch.c_str(), false, 0);
  // The stored search string is cut to 255 characters and a terminator. The cut string still
  // occurs in the 300 letters, so the search succeeds.
  EXPECT_EQ(std::strlen(document->searchString), 255u);
  EXPECT_TRUE(FindRtfText(*document));
  char word[kRtfWordCopy];
  // Copying a word stops at 127 characters and still ends the string; a word index that does not
  // exist leaves an empty string.
  EXPECT_EQ(CopyRtfWordText(*document, word, 0), 127u);
  EXPECT_EQ(std::strlen(word), 127u);
  EXPECT_EQ(CopyRtfWordText(*document, word, 5), 0u);
  EXPECT_STREQ(word, "");
  // A search position past the document finds nothing.
  document->searchPosition = {0, 99, 0, 99, 0};
  document->searchMode = 1;
  EXPECT_FALSE(FindRtfText(*document));
}

TEST(RtfDocument, DestroyingDeletesTheCachedFonts) {
  // The set is shared by all tests in the process, so handles left by earlier ones must go first.
  test::MeasuredFonts().clear();
  {
    test::FixedMetrics metrics;
    auto document = LoadedDocument("{\\rtf1 a{\\b b}{\\i c}\\fs40 d\\par}");
    // Plain, bold, italic and the larger size each need a font of their own.
    ASSERT_GE(test::MeasuredFonts().size(), 4u);
    for (HFONT font : test::MeasuredFonts()) EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  }
  // The document was destroyed at the end of the block. GetObjectType gives 0 for a handle that is
  // no longer valid.
  for (HFONT font : test::MeasuredFonts()) EXPECT_EQ(GetObjectType(font), 0u);
}

}  // namespace
}  // namespace qvx::player
