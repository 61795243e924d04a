// The rich-text kind's expressions: scroll, zoom and size, and the words,
// lines and paragraphs by number or under a point. Arguments come through
// the expression parameter services; without a document, or for an element
// that is not there, the result is 0 (the empty text for a word's text).
#include <algorithm>
#include <cwctype>

#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_routines.h"
#include "objects/rtf/rtf_indexes.h"
#include "objects/rtf/rtf_layout.h"
#include "qvx/application_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kMemoryOfTheObject = 644;
constexpr Word kInteger = 0;

// A routine with two arguments calls this before NextArgument, which carries on from it.
std::int32_t FirstArgument(ObjectHeader* object) {
  return static_cast<std::int32_t>(object->runHeader->services.getFirstExpressionParameter(object, kInteger, 0));
}
std::int32_t NextArgument(ObjectHeader* object) {
  return static_cast<std::int32_t>(object->runHeader->services.getNextExpressionParameter(object, kInteger, 0));
}

// n counted from 1; n = 0 (and below) reads the second element.
std::int32_t ElementIndex(std::int32_t n) { return n - 1 < 0 ? 1 : n - 1; }

// A point of the frame in document coordinates.
POINT ToDocument(ObjectHeader* object, const RtfDocument& document, std::int32_t x, std::int32_t y) {
  // The display origin and the view's corner come off and the scroll is added: a frame x of 150
  // with an origin of 40, a view left of 60 and a scroll of 20 gives 70.
  const RunHeader& header = *object->runHeader;
  return {x + document.scrollX - header.displayOriginX - document.view.left,
          y + document.scrollY - header.displayOriginY - document.view.top};
}

// The element number (from 1) under a frame point at the level, 0 for none.
std::int32_t NumberAt(ObjectHeader* object, std::int32_t level, std::int32_t x, std::int32_t y) {
  RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  const POINT point = ToDocument(object, *document, x, y);
  RtfPosition position;
  if (!HitTestRtfDocument(*document, position, level, point.x, point.y)) return 0;
  // The counts start at 0, so 1 is added: a hit on the word with count 4 gives 5, and 0 stays free
  // to mean no hit.
  const RtfPosition counts = RtfPositionToCounts(*document, position);
  return 1 + (level == kRtfLevelWord ? counts.word : level == kRtfLevelLine ? counts.line : counts.paragraph);
}

std::int32_t NumberAtMouse(ObjectHeader* object, std::int32_t level) {
  const RunHeaderState* state = object->runHeader->state;
  if (!state) return 0;
  return NumberAt(object, level, state->mouseFrame.x, state->mouseFrame.y);
}

std::int32_t NumberAtArguments(ObjectHeader* object, std::int32_t level) {
  // Read in two statements because C++ does not fix the order in which call arguments are
  // evaluated, and x must be fetched before y.
  const std::int32_t x = FirstArgument(object);
  const std::int32_t y = NextArgument(object);
  return NumberAt(object, level, x, y);
}

// The rectangle (document coordinates) of element n of the argument at the level.
bool ElementRect(ObjectHeader* object, std::int32_t level, RtfRect& rect) {
  // Read before the document is checked, so the argument is fetched even when the result will be
  // 0. An n of 1 gives index 0 and 3 gives 2, but 0 gives 1.
  const std::int32_t index = ElementIndex(FirstArgument(object));
  RtfDocument* document = DocumentOf(object);
  if (!document) return false;
  RtfPosition position;
  // The finders return different pointer types, so the casts give the branches a common one; only
  // null or not null matters. The position handed to the finder is the one the rectangle is then
  // taken from.
  const void* found = level == kRtfLevelWord   ? static_cast<const void*>(FindRtfWord(*document, position, index))
                      : level == kRtfLevelLine ? static_cast<const void*>(FindRtfLine(*document, position, index))
                                               : static_cast<const void*>(FindRtfParagraph(*document, position, index));
  return found && GetRtfElementRect(*document, rect, position, level);
}

enum class Measure { kFrameX, kFrameY, kWidth, kHeight, kLeft, kTop };

// The frame measures follow the scrolling, kLeft and kTop do not: with the object at x 200, an
// element at left 35 and a scroll of 20, kFrameX gives 215 and kLeft 35. A missing element gives
// 0, which a caller cannot tell from a real 0.
std::int32_t ElementMeasure(ObjectHeader* object, std::int32_t level, Measure measure) {
  RtfRect rect;
  if (!ElementRect(object, level, rect)) return 0;
  // Not null here, as ElementRect returns true only with a document.
  const RtfDocument& document = *DocumentOf(object);
  switch (measure) {
    case Measure::kFrameX:
      return object->x + rect.left - document.scrollX;
    case Measure::kFrameY:
      return object->y + rect.top - document.scrollY;
    case Measure::kWidth:
      return rect.right - rect.left;
    case Measure::kHeight:
      return rect.bottom - rect.top;
    case Measure::kLeft:
      return rect.left;
    case Measure::kTop:
      return rect.top;
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return 0;
}

// The text of word n, without its trailing spaces and other characters
// that are not letters or digits, in a buffer of the cycle's strings.
Word WordText(ObjectHeader* object) {
  // Static, because the returned pointer outlives this call.
  static const wchar_t kEmpty[1] = {0};
  // Set before the first return, so that the empty text carries the mark as well.
  object->state |= kStateTextResult;
  const std::int32_t index = ElementIndex(FirstArgument(object));
  const RtfDocument* document = DocumentOf(object);
  char bytes[kRtfWordCopy];
  // The loop after this cuts from the end only: the six bytes of "end). " become the three of
  // "end", while a sign at the front of a word stays. A word made of signs alone shrinks to length
  // 0.
  std::size_t length = document ? CopyRtfWordText(*document, bytes, index) : 0;
  while (length > 0 && !IsCharAlphaNumericA(bytes[length - 1])) --length;
  if (length == 0) return reinterpret_cast<Word>(kEmpty);
  const ApplicationRecord* application = object->runHeader->application;
  // No application record, or a code page of 0 in it, means the system's ANSI code page.
  const UINT codePage = application && application->codePage ? application->codePage : CP_ACP;
  wchar_t wide[kRtfWordCopy];
  // With an explicit length the conversion adds no terminator, which is why one is written at the
  // end. It returns 0 on failure, and the text is then empty.
  const int made = MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), wide, kRtfWordCopy - 1);
  const std::size_t count = static_cast<std::size_t>(std::max(made, 0));
  // The size is in bytes and includes the terminator: 5 characters ask for 12 bytes.
  auto* buffer = reinterpret_cast<wchar_t*>(
      object->runHeader->services.getStringBuffer(object, 0, static_cast<Word>((count + 1) * sizeof(wchar_t))));
  if (!buffer) return reinterpret_cast<Word>(kEmpty);
  std::copy(wide, wide + count, buffer);
  buffer[count] = 0;
  return reinterpret_cast<Word>(buffer);
}

// Measured on the current text's rectangle, not on the object's, so the result can be larger than
// the object itself.
std::int32_t TextSize(ObjectHeader* object, bool width) {
  const RtfDocument* document = DocumentOf(object);
  const RtfText* text = document ? document->CurrentText() : nullptr;
  if (!text) return 0;
  return width ? text->rect.right - text->rect.left : text->rect.bottom - text->rect.top;
}

std::int32_t MemoryEstimate(ObjectHeader* object) {
  const RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  // Summed in 64 bits and cut to INT32_MAX, so that a huge document gives the largest number
  // rather than a negative one.
  std::int64_t bytes = kMemoryOfTheObject;
  for (const RtfText& text : document->texts) bytes += RtfTextMemorySize(text);
  return static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX));
}

std::int32_t CursorWord(ObjectHeader* object) {
  const RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  // The count starts at 0, so a focus in the first word gives 1, and 0 is left for a missing
  // document.
  return RtfPositionToCounts(*document, document->focus).word + 1;
}

// Gives a routine the signature the table needs. The body is an expression that may use object;
// its value is converted to Word, which also lets WordText return its pointer this way.
#define QVX_RICH_TEXT_EXPRESSION(name, body) \
  Word QVX_STDCALL name(ObjectHeader* object, Word) { return static_cast<Word>(body); }

QVX_RICH_TEXT_EXPRESSION(ScrollX, DocumentOf(object) ? DocumentOf(object)->scrollX : 0)
QVX_RICH_TEXT_EXPRESSION(ScrollY, DocumentOf(object) ? DocumentOf(object)->scrollY : 0)
QVX_RICH_TEXT_EXPRESSION(TextWidth, TextSize(object, true))
QVX_RICH_TEXT_EXPRESSION(TextHeight, TextSize(object, false))
QVX_RICH_TEXT_EXPRESSION(Zoom, DocumentOf(object) ? DocumentOf(object)->zoom : 0)
QVX_RICH_TEXT_EXPRESSION(WordTextExpression, WordText(object))
QVX_RICH_TEXT_EXPRESSION(Memory, MemoryEstimate(object))
QVX_RICH_TEXT_EXPRESSION(CursorWordNumber, CursorWord(object))

#undef QVX_RICH_TEXT_EXPRESSION

// The element number under the mouse or under the arguments' point.
template <std::int32_t Level>
Word QVX_STDCALL AtMouse(ObjectHeader* object, Word) {
  return NumberAtMouse(object, Level);
}
// Level is a template argument because the table holds plain function pointers, which cannot carry
// extra data; each level used in the table makes a routine of its own.
template <std::int32_t Level>
Word QVX_STDCALL AtPoint(ObjectHeader* object, Word) {
  return NumberAtArguments(object, Level);
}
// A measure of element n (the argument).
template <std::int32_t Level, Measure Which>
Word QVX_STDCALL Element(ObjectHeader* object, Word) {
  return ElementMeasure(object, Level, Which);
}

constexpr std::int32_t kWord = kRtfLevelWord;
constexpr std::int32_t kLine = kRtfLevelLine;
constexpr std::int32_t kParagraph = kRtfLevelParagraph;

}  // namespace

// The position in the table goes with the number beside the entry: index 0 is 80, index 7 is 87
// and index 31 is 111. A new routine therefore belongs at the end, with a larger
// kRichTextExpressionCount; one put in the middle would shift the entries after it.
const ExpressionRoutine kRichTextExpressionRoutines[kRichTextExpressionCount] = {
    ScrollX,                                   // 80
    ScrollY,                                   // 81
    TextWidth,                                 // 82
    TextHeight,                                // 83
    Zoom,                                      // 84
    AtMouse<kWord>,                            // 85
    AtPoint<kWord>,                            // 86
    WordTextExpression,                        // 87
    Element<kWord, Measure::kFrameX>,          // 88
    Element<kWord, Measure::kFrameY>,          // 89
    Element<kWord, Measure::kWidth>,           // 90
    Element<kWord, Measure::kHeight>,          // 91
    AtMouse<kLine>,                            // 92
    AtPoint<kLine>,                            // 93
    Element<kLine, Measure::kFrameX>,          // 94
    Element<kLine, Measure::kFrameY>,          // 95
    Element<kLine, Measure::kWidth>,           // 96
    Element<kLine, Measure::kHeight>,          // 97
    AtMouse<kParagraph>,                       // 98
    AtPoint<kParagraph>,                       // 99
    Element<kParagraph, Measure::kFrameX>,     // 100
    Element<kParagraph, Measure::kFrameY>,     // 101
    Element<kParagraph, Measure::kWidth>,      // 102
    Element<kParagraph, Measure::kHeight>,     // 103
    Element<kWord, Measure::kLeft>,            // 104
    Element<kWord, Measure::kTop>,             // 105
    Element<kLine, Measure::kLeft>,            // 106
    Element<kLine, Measure::kTop>,             // 107
    Element<kParagraph, Measure::kLeft>,       // 108
    Element<kParagraph, Measure::kTop>,        // 109
    Memory,                                    // 110
    CursorWordNumber,                          // 111
};

}  // namespace qvx::player
