/*
 * Calls the rich-text actions and expressions by number and checks what they do to the document.
 * Most actions work on the selected ranges: the selecting and finding actions add ranges to the
 * document's list, and the formatting and inserting ones then use that list and do nothing when it
 * is empty. Words, lines and paragraphs are numbered from 1 in arguments and results, but from 0
 * in the document's positions. Expressions read their arguments from the fixture's list. Expected
 * pixels follow from the fixed character size.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "rich_text_fixture.h"
#include "rtf_fixture.h"

namespace qvx::test {
namespace {

// Fixed measures: a character is 8 pixels wide and 16 high.
const std::string kText = "{\\rtf1 one two three\\par four five\\par}";

class RichTextObjectRoutines : public RichTextFixture {
 protected:
  // At 300 pixels wide the default text does not wrap: its longest line is 14 characters with the
  // mark, 112 pixels. The check is an EXPECT because gtest's fatal assertions need a function that
  // returns nothing.
  ObjectHeader* Make(const std::string& rtf = kText) {
    StartRichText(rtf, 0, 300, 100);
    ObjectHeader* object = MakeRichText(10, 20);
    EXPECT_NE(object, nullptr);
    return object;
  }
  // Refers to the document's live list, so its size is read anew after each action.
  const std::vector<player::RtfRange>& Ranges(ObjectHeader* object) { return Document(object).ranges; }

  // A member, so it exists before any object is made and is still there when TearDown destroys the
  // objects.
  player::test::FixedMetrics metrics;
};

Word Text(const wchar_t* text) { return reinterpret_cast<Word>(text); }

// The host's file service over plain files.
HANDLE QVX_STDCALL OpenPlainFile(const wchar_t* name, std::uint32_t* size, Word) {
  // The size is written only when the file opens; on failure the caller's value is left as it was.
  HANDLE handle = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle != INVALID_HANDLE_VALUE) *size = GetFileSize(handle, nullptr);
  return handle;
}
void QVX_STDCALL ClosePlainFile(HANDLE handle) { CloseHandle(handle); }

TEST_F(RichTextObjectRoutines, TablesCoverTheirNumbers) {
  // Both tables begin at 80 but end apart, at 114 for actions and 111 for expressions. A number
  // outside gives null, so it has to be checked before it is called.
  for (std::int32_t n = 80; n <= 114; ++n) EXPECT_NE(player::RichTextAction(n), nullptr) << n;
  for (std::int32_t n = 80; n <= 111; ++n) EXPECT_NE(player::RichTextExpression(n), nullptr) << n;
  EXPECT_EQ(player::RichTextAction(79), nullptr);
  EXPECT_EQ(player::RichTextAction(115), nullptr);
  EXPECT_EQ(player::RichTextExpression(112), nullptr);
}

TEST_F(RichTextObjectRoutines, SelectingWordsLinesParagraphsAndTexts) {
  ObjectHeader* object = Make();
  // Words: "one " 0-3, "two " 4-7, "three" 8-12, mark 13; "four " 0-4, "five" 5-8, mark 9.
  const struct {
    // The paragraph mark counts as a word: "one " is 1, "two " 2, "three" 3, the mark 4, "four " 5
    // and "five" 6. That is why action 87 with 5 selects the start of the second paragraph.
    std::int32_t action;
    Word p1;
    Word p2;
    // The second number is the paragraph, the last two are the word and the character, all from 0,
    // with characters counted from the start of the paragraph. Ends are inclusive: "two " runs
    // from 4 to 7. Action 89 stops at 12, before the mark at 13, while 88 and 90 end on the mark
    // at 9.
    player::RtfPosition start;
    player::RtfPosition end;
  } cases[] = {
      {87, 2, 0, {0, 0, 0, 1, 4}, {0, 0, 0, 1, 7}},
      {87, 5, 0, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 4}},
      {88, 2, 0, {0, 1, 0, 0, 0}, {0, 1, 0, 2, 9}},
      {89, 1, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 12}},
      {90, 1, 0, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 9}},
      {91, 0, 0, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 9}},
      {92, 2, 3, {0, 0, 0, 1, 4}, {0, 0, 0, 2, 12}},
  };
  for (const auto& c : cases) {
    // Selections add up, so the range of the case before has to be cleared first.
    Act(object, 83);
    Act(object, c.action, c.p1, c.p2);
    ASSERT_EQ(Ranges(object).size(), 1u) << c.action;
    EXPECT_EQ(Ranges(object)[0].start, c.start) << c.action;
    // Of the end only the paragraph and the character are compared; the other numbers in its table
    // entry are not.
    EXPECT_EQ(Ranges(object)[0].end.paragraph, c.end.paragraph) << c.action;
    EXPECT_EQ(Ranges(object)[0].end.character, c.end.character) << c.action;
  }
  // Nothing for word 0, words past the end, or reversed word ranges.
  Act(object, 83);
  for (const auto& [action, p1, p2] : {std::tuple{87, 0, 0}, {87, 99, 0}, {92, 3, 2}, {88, 0, 0}, {89, 9, 0}, {90, 2, 0}}) {
    Act(object, action, p1, p2);
  }
  EXPECT_TRUE(Ranges(object).empty());
}

TEST_F(RichTextObjectRoutines, FormatChangesApplyToEverySelectedRange) {
  ObjectHeader* object = Make();
  Act(object, 87, 2);  // "two "
  Act(object, 87, 5);  // "four "
  Act(object, 97);     // bold
  // Stays a reference to the paragraph's run list, so the checks further down see the runs as
  // later actions leave them.
  const auto& first = player::test::ParagraphOf(Document(object), 0).runs;
  // Making the middle word bold splits the line into at least three runs: before, the word itself
  // and after.
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[1].start, 4);
  EXPECT_EQ(first[1].length, 4);  // the selected word's last character included
  EXPECT_EQ(first[1].flags & player::kRtfBold, player::kRtfBold);
  EXPECT_EQ(first[0].flags & player::kRtfBold, 0u);
  EXPECT_EQ(player::test::ParagraphOf(Document(object), 1).runs[0].flags & player::kRtfBold, player::kRtfBold);
  // The format change leaves an area to redraw, which must not be empty.
  EXPECT_GT(Document(object).updateRect.bottom, Document(object).updateRect.top);

  Act(object, 96, 0x0000FF);  // text colour
  // The run holds an index into the document's colours, not the colour, so it has to be looked up
  // before comparing.
  EXPECT_EQ(RtfColourOfIndex(Document(object), first[1].textColour) & 0xFFFFFF, 0x0000FF);
  Act(object, 100, 0x00FF00, 0);  // outline, width at least 1
  EXPECT_EQ(first[1].outlineWidth, 1);
  EXPECT_TRUE(first[1].flags & player::kRtfOutline);
  Act(object, 95);  // clear: bold stays, the rest goes
  EXPECT_EQ(first[1].flags & (player::kRtfBold | player::kRtfOutline | player::kRtfTextColourSet), player::kRtfBold);

  // Without a selection nothing changes.
  Act(object, 83);
  Act(object, 98);
  for (const player::RtfRun& run : player::test::ParagraphOf(Document(object), 0).runs) EXPECT_EQ(run.flags & player::kRtfItalic, 0u);
}

TEST_F(RichTextObjectRoutines, InsertingNeedsASelection) {
  ObjectHeader* object = Make();
  Act(object, 112, Text(L"new "));
  EXPECT_EQ(player::test::ParagraphOf(Document(object), 0).text, "one two three\n");
  Act(object, 87, 2);
  // The text goes in at the start of the selected word, character 4, not over it: "one " + "new "
  // + "two three".
  Act(object, 112, Text(L"new "));
  EXPECT_EQ(player::test::ParagraphOf(Document(object), 0).text, "one new two three\n");
  // Text that reads as RTF is inserted as formatted text. The selection still starts at character
  // 4, so "x" and its paragraph mark land before "new " and split the line there.
  Act(object, 112, Text(L"{\\rtf1{\\b x}\\par}"));
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)),
            (std::vector<std::string>{"one x\n", "new two three\n", "four five\n"}));
  EXPECT_EQ(Fields(object).request & 0x31u, 0x31u);
}

TEST_F(RichTextObjectRoutines, FindingSelectsWords) {
  ObjectHeader* object = Make("{\\rtf1 cat catalog dog\\par Cat\\par}");
  Act(object, 84, Text(L"cat"), 0);
  ASSERT_EQ(Ranges(object).size(), 1u);
  EXPECT_EQ(Ranges(object)[0].start.character, 0);
  EXPECT_EQ(Ranges(object)[0].end.character, 3);  // first + the search length
  // Goes on from the last match with the same text and options, and adds its range to those
  // already selected.
  Act(object, 85);
  ASSERT_EQ(Ranges(object).size(), 2u);
  EXPECT_EQ(Ranges(object)[1].start.word, 1);
  Act(object, 85);
  ASSERT_EQ(Ranges(object).size(), 3u);
  EXPECT_EQ(Ranges(object)[2].start.paragraph, 1);  // without regard to case
  Act(object, 85);  // only the paragraph mark is left
  EXPECT_EQ(Ranges(object).size(), 3u);

  Act(object, 83);
  // Finds all matches in one call. Asked for whole words, it passes over "catalog", which the
  // search before had accepted.
  Act(object, 86, Text(L"cat"), 1);  // whole words
  ASSERT_EQ(Ranges(object).size(), 2u);
  EXPECT_EQ(Ranges(object)[0].start.word, 0);
  EXPECT_EQ(Ranges(object)[1].start.paragraph, 1);
  Act(object, 85);  // a find-all scan left the position at the end
  EXPECT_EQ(Ranges(object).size(), 2u);

  Act(object, 83);
  Act(object, 86, Text(L"log"), 0);
  ASSERT_EQ(Ranges(object).size(), 1u);
  // "log" itself begins at character 8; the range starts at 4, where "catalog" begins.
  EXPECT_EQ(Ranges(object)[0].start.character, 4);  // the word holding the match
}

TEST_F(RichTextObjectRoutines, AMatchInTheLastWordIsFoundAgain) {
  // No paragraph mark closes this text, so "end" is its last word. Searching on finds the same
  // word again instead of stopping, and a second range with the same start is added.
  ObjectHeader* object = Make("{\\rtf1 a b end}");
  Act(object, 84, Text(L"end"), 0);
  Act(object, 85);
  ASSERT_EQ(Ranges(object).size(), 2u);
  EXPECT_EQ(Ranges(object)[1].start, Ranges(object)[0].start);
}

TEST_F(RichTextObjectRoutines, TheCursorMovesByWords) {
  ObjectHeader* object = Make();
  // The action takes 3 and the focus holds word 2, as positions count from 0.
  Act(object, 94, 3);
  EXPECT_TRUE(Document(object).focusShown);
  EXPECT_EQ(Document(object).focus.word, 2);
  EXPECT_EQ(Expression(object, 111), 3);
  // From 3 the cursor goes to 4, the paragraph mark, and then to 5, the first word of the second
  // paragraph. Three steps back lead to 2.
  Act(object, 108);
  Act(object, 108);
  EXPECT_EQ(Expression(object, 111), 5);
  EXPECT_EQ(Document(object).focus.paragraph, 1);
  Act(object, 107);
  Act(object, 107);
  Act(object, 107);
  EXPECT_EQ(Expression(object, 111), 2);
  // A number that names no word leaves the cursor where it was rather than hiding it.
  Act(object, 94, 0);  // no word 0
  EXPECT_EQ(Expression(object, 111), 2);
  Act(object, 109);
  EXPECT_FALSE(Document(object).focusShown);
  // Hiding the cursor also puts its word number back to 0, which no word has.
  EXPECT_EQ(Document(object).cursorIndex, 0);
}

TEST_F(RichTextObjectRoutines, ExpressionsDescribeElements) {
  ObjectHeader* object = Make();
  // Needed before the expressions that work in frame coordinates, as displaying puts the document
  // at the object's place.
  player::DisplayRichTextObject(object);  // the document at (10, 20)
  // Word 2 "two " at 32 to 64 on the first line; 0 reads the second word too.
  EXPECT_EQ(Expression(object, 104, {2}), 32);
  EXPECT_EQ(Expression(object, 104, {0}), 32);
  EXPECT_EQ(Expression(object, 105, {2}), 0);
  // "two " is four characters with its space: 4 * 8 = 32 wide and one line, 16, high.
  EXPECT_EQ(Expression(object, 90, {2}), 32);
  EXPECT_EQ(Expression(object, 91, {2}), 16);
  // Expressions 88 and 89 give frame coordinates, so the object's place is added to the 32 and 0
  // read above.
  EXPECT_EQ(Expression(object, 88, {2}), 10 + 32);
  EXPECT_EQ(Expression(object, 89, {2}), 20);
  EXPECT_EQ(Expression(object, 107, {2}), 16);  // line 2's top
  EXPECT_EQ(Expression(object, 109, {2}), 16);
  // Fourteen characters of 8 pixels.
  EXPECT_EQ(Expression(object, 102, {1}), 112);  // "one two three" and the mark
  EXPECT_EQ(Expression(object, 90, {99}), 0);
  // Under a frame point: word 6 ("five") at document (48, 16).
  EXPECT_EQ(Expression(object, 86, {10 + 48, 20 + 16}), 6);
  EXPECT_EQ(Expression(object, 93, {10 + 48, 20 + 16}), 2);
  EXPECT_EQ(Expression(object, 99, {10 + 48, 20 + 16}), 2);
  // The point lies outside the object, and 0 stands for no word.
  EXPECT_EQ(Expression(object, 86, {0, 0}), 0);
  // The mouse point of the run header.
  frame.runHeader->state->mouseFrame = {10 + 40, 20 + 4};
  // The mouse is at (40, 4) in the document, within "two ", which covers 32 to 64 on the first
  // line.
  EXPECT_EQ(Expression(object, 85), 2);
  EXPECT_EQ(Expression(object, 92), 1);
  EXPECT_EQ(Expression(object, 98), 1);
  // Scrolled by 16, the point reaches the second line.
  Act(object, 81, 16);
  // The point is now at height 4 + 16 = 20, on the second line, where 40 is the left edge of
  // "five".
  EXPECT_EQ(Expression(object, 85), 6);
  EXPECT_EQ(Expression(object, 89, {2}), 20 - 16);
  // Sizes and memory.
  EXPECT_EQ(Expression(object, 82), 112);
  // Two lines of 16.
  EXPECT_EQ(Expression(object, 83), 32);
  EXPECT_GT(Expression(object, 110), 644);
}

TEST_F(RichTextObjectRoutines, TheTextOfAWordLosesItsTrailingPunctuation) {
  ObjectHeader* object = Make("{\\rtf1 Hello, world!! ok\\par}");
  // The parameter is not used; the word's number comes from the argument list set before each
  // call. The pointer is taken at full width and copied at once, since the buffer behind it is
  // used again by the next expression.
  const auto text = [&](std::int32_t) {
    return std::wstring(reinterpret_cast<const wchar_t*>(player::RichTextExpression(87)(object, 0)));
  };
  ExpressionArguments() = {1};
  EXPECT_EQ(text(1), L"Hello");
  // Marks the result as a text, so that it is not taken for a number.
  EXPECT_TRUE(object->state & kStateTextResult);
  ExpressionArguments() = {2};
  EXPECT_EQ(text(2), L"world");
  ExpressionArguments() = {9};
  // A word past the end gives an empty text and not null, which could not be made into a string.
  EXPECT_EQ(text(9), L"");
}

TEST_F(RichTextObjectRoutines, LoadingAFileGoesThroughTheEmbeddedFileService) {
  ObjectHeader* object = Make();
  // Without the host's file service nothing is read.
  RuntimeGlobals& globals = player::Globals();
  // These globals are shared with other tests, so the old services are kept and put back at the
  // end.
  const auto open = globals.openEmbeddedFileW;
  const auto close = globals.closeEmbeddedFile;
  globals.openEmbeddedFileW = nullptr;
  Act(object, 113, Text(L"missing.rtf"));
  EXPECT_EQ(player::test::ParagraphOf(Document(object), 0).text, "one two three\n");

  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"qvx_rich_text_load.rtf";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string rtf = "{\\rtf1 loaded\\par}";
  DWORD written = 0;
  WriteFile(file, rtf.data(), static_cast<DWORD>(rtf.size()), &written, nullptr);
  // The file was opened without sharing, so it must be closed before the service can open it.
  CloseHandle(file);
  globals.openEmbeddedFileW = OpenPlainFile;
  globals.closeEmbeddedFile = ClosePlainFile;
  Act(object, 113, Text(path.c_str()));
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)), std::vector<std::string>{"loaded\n"});
  Act(object, 114, Text(path.c_str()));  // no selection: nothing
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)), std::vector<std::string>{"loaded\n"});
  // Selects the whole text. The insertion goes to the start of that range and replaces nothing,
  // hence two paragraphs after it.
  Act(object, 91);
  Act(object, 114, Text(path.c_str()));
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)), (std::vector<std::string>{"loaded\n", "loaded\n"}));
  Act(object, 113, Text(L"no such file.rtf"));
  // A file that can't be opened leaves the document as it was, where a load would have put one
  // paragraph in place of the two.
  EXPECT_EQ(player::test::ParagraphTexts(Document(object)).size(), 2u);
  globals.openEmbeddedFileW = open;
  globals.closeEmbeddedFile = close;
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace qvx::test
