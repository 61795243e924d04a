// The rich-text kind's actions: scrolling and zoom, finding, selecting,
// the cursor, format changes over the selection ranges, loading and
// inserting RTF. Every action returns 0; an action on a missing element
// or without a document changes nothing.
#include <algorithm>
#include <cstring>

#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_routines.h"
#include "objects/rtf/rich_text_support.h"
#include "objects/rtf/rtf_indexes.h"
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_reader.h"
#include "objects/rtf/rtf_search.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/text.h"
#include "runner/persistence/text_files.h"

namespace qvx::player {

namespace {

using Action = Word(QVX_STDCALL*)(ObjectHeader*, Word, Word);

// Keeps the low 32 bits as a signed number, so 0xFFFFFFFF becomes -1 and fails the "from 1" tests
// of the actions below.
std::int32_t Int(Word word) { return static_cast<std::int32_t>(word); }

// A text parameter in the application's code page; freed with FreeConvertedString.
class AnsiText {
 public:
  AnsiText(ObjectHeader* object, Word text) {
    // An object without a run header or application, or an application with code page 0, falls
    // back to kConversionCodePage.
    const ApplicationRecord* application = object->runHeader ? object->runHeader->application : nullptr;
    const int codePage = application && application->codePage ? static_cast<int>(application->codePage)
                                                               : kConversionCodePage;
    text_ = text ? WideToAnsi(reinterpret_cast<const wchar_t*>(text), codePage) : nullptr;
  }
  ~AnsiText() {
    if (text_) FreeConvertedString(text_);
  }
  // A copy would free the same string twice.
  AnsiText(const AnsiText&) = delete;
  AnsiText& operator=(const AnsiText&) = delete;
  // A null parameter or a failed conversion reads as an empty string, so callers need no null
  // test.
  const char* get() const { return text_ ? text_ : ""; }

 private:
  char* text_ = nullptr;
};

// Parses the text as RTF, else as plain text, and inserts it at the position.
bool InsertRtfText(ObjectHeader* object, const std::uint8_t* text, std::size_t length, const RtfPosition& position) {
  // The new content is built as a separate fragment and then inserted into the object's document.
  // When any step fails, the function returns false before it touches the redraw request or the
  // scroll bars.
  RtfDocument* document = DocumentOf(object);
  if (!document || !text) return false;
  RtfDocument* fragment = nullptr;
  {
    RichTextDc dc(object);
    fragment = ParseRtfFragment(*document, dc.get(), text, length);
    // Text that does not parse as RTF is taken literally, with the same device context.
    if (!fragment) fragment = ParsePlainTextFragment(*document, dc.get(), text, length);
    if (!fragment) return false;
    RtfRect redraw;
    BeginRtfDeviceContext(*document, dc.get());
    const bool inserted = InsertRtfFragment(*document, redraw, position, *fragment) != 0;
    EndRtfDeviceContext(*document);
    // The fragment belongs to this function and is destroyed whether or not it could be inserted.
    // That is why the result is tested only afterwards.
    DestroyRtfDocument(fragment);
    if (!inserted) return false;
  }
  // Set once the block above has ended and the device context object is gone. Inserted text can
  // change the height of the content, so the scroll bars are set up again.
  RichTextFieldsOf(object)->request = kRichTextRedraw | kRichTextMoved | kRichTextResized;
  SetupRichTextScrollBars(object);
  return true;
}

// The start of the first selection range, when there is one.
bool FirstRangeStart(ObjectHeader* object, RtfPosition& position) {
  const RtfDocument* document = DocumentOf(object);
  if (!document || document->ranges.empty()) return false;
  // The front of the list decides, whatever further ranges are selected. Its start is copied out,
  // so the caller's position does not depend on the range staying there.
  position = document->ranges.front().start;
  return true;
}

// The object must have a document, as it is used here without a test. The end names the last
// selected character, not the one behind it.
void Select(ObjectHeader* object, const RtfPosition& start, RtfPosition end) {
  RtfRange range;
  range.start = start;
  range.end = end;
  AddRtfSelectionRange(*DocumentOf(object), range);
}

// A range over words first to last (numbers from 1).
void SelectWords(ObjectHeader* object, std::int32_t first, std::int32_t last) {
  RtfDocument* document = DocumentOf(object);
  // A range given backwards, such as words 5 to 3, selects nothing; the ends are not swapped.
  if (!document || first < 1 || last < first) return;
  RtfPosition start, end;
  // Lookups count from 0, so words 2 to 4 are found under 1 and 3. Each lookup also fills in the
  // position. When either word is missing nothing is selected, and the range is not cut to fit.
  const RtfWord* from = FindRtfWord(*document, start, first - 1);
  const RtfWord* to = FindRtfWord(*document, end, last - 1);
  if (!from || !to) return;
  // The lookup's position is moved to the word's last character: a word that starts at 10 with
  // length 5 ends on 14.
  end.character = to->first + to->length - 1;
  Select(object, start, end);
}

// The selection ranges end on their last character; a format change goes
// up to, not including, its range's end.
void ApplyRtfFormatToSelection(ObjectHeader* object, const RtfFormatChange& change) {
  RtfDocument* document = DocumentOf(object);
  if (!document || document->ranges.empty()) return;
  {
    RichTextDc dc(object);
    BeginRtfDeviceContext(*document, dc.get());
    bool first = true;
    for (const RtfRange& selected : document->ranges) {
      // The end is moved on a copy, so the stored selection keeps its inclusive end. A selection
      // ending on character 14 is passed on with end 15, which formats 14 as well.
      RtfRange range = selected;
      ++range.end.character;
      RtfRect redraw;
      // A range that reports no change adds nothing to the update rectangle.
      if (!ApplyRtfFormat(*document, redraw, range, change)) continue;
      RtfRect& update = document->updateRect;
      // The first changed range replaces the rectangle left from earlier work, and later ones
      // widen it: (10, 10, 50, 30) and (40, 20, 90, 60) give (10, 10, 90, 60).
      if (first) {
        update = redraw;
        first = false;
      } else {
        update = {std::min(update.left, redraw.left), std::min(update.top, redraw.top),
                  std::max(update.right, redraw.right), std::max(update.bottom, redraw.bottom)};
      }
    }
    EndRtfDeviceContext(*document);
  }
  // Runs after the device context's block has ended, and also when no range was changed.
  RefreshRichText(object);
}

// Setting the same bits in mask and values switches a format on; applying it twice does not toggle
// it. Formats that carry a colour or width pass `fill` to store it in the change, the others pass
// null.
void ChangeFormat(ObjectHeader* object, std::uint32_t bits, void (*fill)(RtfFormatChange&, Word, Word), Word p1,
                  Word p2) {
  if (!DocumentOf(object)) return;
  RtfFormatChange change;
  change.mask = bits;
  change.values = bits;
  if (fill) fill(change, p1, p2);
  ApplyRtfFormatToSelection(object, change);
}

void SetCursor(ObjectHeader* object, std::int32_t word) {
  RtfDocument* document = DocumentOf(object);
  RtfPosition position;
  // Words count from 1 here and from 0 in the lookup and in cursorIndex. A word that does not
  // exist leaves the old cursor in place, which also stops the previous and next word actions at
  // both ends of the text.
  if (!document || word < 1 || !FindRtfWord(*document, position, word - 1)) return;
  document->focusShown = true;
  document->focus = position;
  document->cursorIndex = word - 1;
  RefreshRichText(object);
}

void Find(ObjectHeader* object, Word text, Word wholeWord, std::int32_t mode) {
  RtfDocument* document = DocumentOf(object);
  if (!document) return;
  // The converted text lives until the end of this function, so it is still there while the first
  // search runs.
  const AnsiText search(object, text);
  StartRtfSearch(*document, search.get(), wholeWord != 0, mode);
  FindRtfText(*document);
}

// Gives every routine the signature the action table needs, with the parameters named p1 and p2.
#define QVX_RICH_TEXT_ACTION(name) Word QVX_STDCALL name(ObjectHeader* object, Word p1, Word p2)

QVX_RICH_TEXT_ACTION(SetScrollX) {
  SetRichTextScrollX(object, Int(p1));
  return 0;
}
QVX_RICH_TEXT_ACTION(SetScrollY) {
  SetRichTextScrollY(object, Int(p1));
  return 0;
}
QVX_RICH_TEXT_ACTION(SetZoom) {
  SetRichTextZoom(object, Int(p1));
  return 0;
}
QVX_RICH_TEXT_ACTION(ClearSelection) {
  // Swapping with an empty vector also gives back the storage, which clear() would keep.
  if (RtfDocument* document = DocumentOf(object)) std::vector<RtfRange>().swap(document->ranges);
  return 0;
}
QVX_RICH_TEXT_ACTION(FindFirst) {
  Find(object, p1, p2, kRtfFindFirst);
  return 0;
}
QVX_RICH_TEXT_ACTION(FindNext) {
  RtfDocument* document = DocumentOf(object);
  // Continues with the string the document holds from an earlier search and changes only the mode.
  // Without such a string there is nothing to continue.
  if (document && document->searchString[0]) {
    document->searchMode = kRtfFindNext;
    FindRtfText(*document);
  }
  return 0;
}
QVX_RICH_TEXT_ACTION(FindAll) {
  Find(object, p1, p2, kRtfFindAll);
  return 0;
}
QVX_RICH_TEXT_ACTION(SelectWord) {
  SelectWords(object, Int(p1), Int(p1));
  return 0;
}
QVX_RICH_TEXT_ACTION(SelectLine) {
  RtfDocument* document = DocumentOf(object);
  RtfPosition start;
  // Numbers below 1 are refused before the lookup. A line that was found also proves that there is
  // a document, which the next statement relies on.
  const RtfLine* line = document && Int(p1) >= 1 ? FindRtfLine(*document, start, Int(p1) - 1) : nullptr;
  const RtfParagraph* paragraph = line ? document->Paragraph(start.text, start.paragraph) : nullptr;
  if (!paragraph || line->wordCount <= 0) return 0;
  // The line's first word is an index into its paragraph's words: first word 12 with 5 words gives
  // 16 as the last. The index is checked against the paragraph before it is used.
  const auto last = static_cast<std::size_t>(line->firstWord + line->wordCount - 1);
  if (last >= paragraph->words.size()) return 0;
  // Start and end share the text and the paragraph, so only the word and character have to be
  // changed.
  RtfPosition end = start;
  end.word = static_cast<std::int32_t>(last);
  end.character = paragraph->words[last].first + paragraph->words[last].length - 1;
  Select(object, start, end);
  return 0;
}
QVX_RICH_TEXT_ACTION(SelectParagraph) {
  RtfDocument* document = DocumentOf(object);
  RtfPosition start;
  const RtfParagraph* paragraph = document && Int(p1) >= 1 ? FindRtfParagraph(*document, start, Int(p1) - 1) : nullptr;
  if (!paragraph) return 0;
  RtfPosition end = start;
  // Stops one character before the end that SelectText uses: a paragraph of length 20 ends on 18
  // here and on 19 there.
  end.character = paragraph->Length() - 2;
  Select(object, start, end);
  return 0;
}
// Takes the text's index from 0, unlike the actions, which count from 1. An index outside the
// document or a text without paragraphs selects nothing.
void SelectText(ObjectHeader* object, std::int32_t text) {
  RtfDocument* document = DocumentOf(object);
  if (!document || text < 0 || static_cast<std::size_t>(text) >= document->texts.size()) return;
  const auto& paragraphs = document->texts[static_cast<std::size_t>(text)].paragraphs;
  if (paragraphs.empty()) return;
  const RtfPosition start{text, 0, 0, 0, 0};
  // The last paragraph alone sets the end: with three paragraphs, the last of length 20, it is
  // paragraph 2, character 19.
  RtfPosition end{text, static_cast<std::int32_t>(paragraphs.size()) - 1, 0, 0, paragraphs.back().Length() - 1};
  Select(object, start, end);
}
QVX_RICH_TEXT_ACTION(SelectTextAction) {
  // A parameter of 0 becomes -1, which SelectText refuses.
  SelectText(object, Int(p1) - 1);
  return 0;
}
QVX_RICH_TEXT_ACTION(SelectAll) {
  // Selects the first text only; others in the document's list stay outside the selection.
  SelectText(object, 0);
  return 0;
}
QVX_RICH_TEXT_ACTION(SelectWordsAction) {
  SelectWords(object, Int(p1), Int(p2));
  return 0;
}
// Fills the action numbers that have no effect, so that the entries behind them keep their places
// in the table.
QVX_RICH_TEXT_ACTION(Nothing) { return 0; }
QVX_RICH_TEXT_ACTION(SetCursorAction) {
  SetCursor(object, Int(p1));
  return 0;
}
QVX_RICH_TEXT_ACTION(ClearFormat) {
  if (!DocumentOf(object)) return 0;
  RtfFormatChange change;
  // Bits that are in the mask but not in the values are switched off, the reverse of ChangeFormat.
  // This change is therefore built by hand.
  change.mask = 0xFC6;
  change.values = 0;
  change.alignment = 0;
  ApplyRtfFormatToSelection(object, change);
  return 0;
}
QVX_RICH_TEXT_ACTION(SetTextColour) {
  // The lambda must not capture anything, as it is passed as a plain function pointer. The colour
  // arrives through its parameter instead.
  ChangeFormat(object, kRtfTextColourSet, [](RtfFormatChange& change, Word a, Word) {
    change.textColour = static_cast<COLORREF>(a);
  }, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Bold) {
  ChangeFormat(object, kRtfBold, nullptr, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Italic) {
  ChangeFormat(object, kRtfItalic, nullptr, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Underline) {
  ChangeFormat(object, kRtfUnderline, nullptr, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Outline) {
  ChangeFormat(object, kRtfOutline, [](RtfFormatChange& change, Word a, Word b) {
    change.outlineColour = static_cast<std::int32_t>(a);
    // A width of 0 or below becomes 1, so switching the outline on does not store an empty width.
    change.outlineWidth = std::max<std::int32_t>(1, static_cast<std::int32_t>(b));
  }, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(SetBackgroundColour) {
  ChangeFormat(object, kRtfBackColourSet, [](RtfFormatChange& change, Word a, Word) {
    change.backColour = static_cast<COLORREF>(a);
  }, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Marker) {
  ChangeFormat(object, kRtfMarker, nullptr, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Hatch) {
  ChangeFormat(object, kRtfHatch, [](RtfFormatChange& change, Word a, Word) {
    change.hatchColour = static_cast<std::int32_t>(a);
  }, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Inverse) {
  ChangeFormat(object, kRtfInverse, nullptr, p1, p2);
  return 0;
}
QVX_RICH_TEXT_ACTION(Refresh) {
  if (DocumentOf(object)) RefreshRichText(object);
  return 0;
}
QVX_RICH_TEXT_ACTION(CursorToPreviousWord) {
  // cursorIndex counts from 0 and SetCursor from 1, so the bare index already means one word back:
  // on word 5 the index is 4, which selects word 4. On the first word it is 0 and is refused.
  if (RtfDocument* document = DocumentOf(object)) SetCursor(object, document->cursorIndex);
  return 0;
}
QVX_RICH_TEXT_ACTION(CursorToNextWord) {
  // One step makes up for the different counting and one moves on: on word 5 the index is 4, and 6
  // is passed.
  if (RtfDocument* document = DocumentOf(object)) SetCursor(object, document->cursorIndex + 2);
  return 0;
}
QVX_RICH_TEXT_ACTION(HideCursor) {
  RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  document->focusShown = false;
  // Moving on from here starts at index 0, so the next word action goes to word 2 and the previous
  // word action does nothing.
  document->cursorIndex = 0;
  RefreshRichText(object);
  return 0;
}
QVX_RICH_TEXT_ACTION(InsertText) {
  RtfPosition at;
  // Text goes in at the start of the first selection range; without a selection there is no place
  // for it and the action ends.
  if (!FirstRangeStart(object, at)) return 0;
  const AnsiText text(object, p1);
  InsertRtfText(object, reinterpret_cast<const std::uint8_t*>(text.get()), std::strlen(text.get()), at);
  return 0;
}
QVX_RICH_TEXT_ACTION(LoadFile) {
  std::uint32_t size = 0;
  std::uint8_t* bytes = ReadWholeTextFile(reinterpret_cast<const wchar_t*>(p1), true, size);
  // An empty file loads nothing.
  if (bytes && size) LoadRichText(object, bytes, size);
  // The buffer is freed right after the load, so the document must not keep pointers into it.
  FreeBlock(bytes);
  return 0;
}
QVX_RICH_TEXT_ACTION(InsertFile) {
  RtfPosition at;
  // The position is settled first, so the file is not read when there is nowhere to insert it.
  if (!FirstRangeStart(object, at)) return 0;
  std::uint32_t size = 0;
  std::uint8_t* bytes = ReadWholeTextFile(reinterpret_cast<const wchar_t*>(p1), true, size);
  if (bytes && size) InsertRtfText(object, bytes, size, at);
  FreeBlock(bytes);
  return 0;
}

#undef QVX_RICH_TEXT_ACTION

}  // namespace

// Entries are found by place, and the numbers beside them start at 80: InsertFile, 114, stands at
// index 34. Adding or removing one in the middle would shift every action behind it. Numbers 101
// and 102 share one routine on purpose of place, each filling its own slot.
const ActionRoutine kRichTextActionRoutines[kRichTextActionCount] = {
    SetScrollX,           // 80
    SetScrollY,           // 81
    SetZoom,              // 82
    ClearSelection,       // 83
    FindFirst,            // 84
    FindNext,             // 85
    FindAll,              // 86
    SelectWord,           // 87
    SelectLine,           // 88
    SelectParagraph,      // 89
    SelectTextAction,     // 90
    SelectAll,            // 91
    SelectWordsAction,    // 92
    Nothing,              // 93
    SetCursorAction,      // 94
    ClearFormat,          // 95
    SetTextColour,        // 96
    Bold,                 // 97
    Italic,               // 98
    Underline,            // 99
    Outline,              // 100
    SetBackgroundColour,  // 101
    SetBackgroundColour,  // 102
    Marker,               // 103
    Hatch,                // 104
    Inverse,              // 105
    Refresh,              // 106
    CursorToPreviousWord, // 107
    CursorToNextWord,     // 108
    HideCursor,           // 109
    Nothing,              // 110
    Nothing,              // 111
    InsertText,           // 112
    LoadFile,             // 113
    InsertFile,           // 114
};

}  // namespace qvx::player
