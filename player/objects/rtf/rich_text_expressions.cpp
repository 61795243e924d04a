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
#include "runner/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kMemoryOfTheObject = 644;
constexpr Word kInteger = 0;

RtfDocument* DocumentOf(ObjectHeader* object) { return RichTextFieldsOf(object)->document; }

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
  const RtfPosition counts = RtfPositionToCounts(*document, position);
  return 1 + (level == kRtfLevelWord ? counts.word : level == kRtfLevelLine ? counts.line : counts.paragraph);
}

std::int32_t NumberAtMouse(ObjectHeader* object, std::int32_t level) {
  const RunHeaderState* state = object->runHeader->state;
  if (!state) return 0;
  return NumberAt(object, level, state->mouseFrame.x, state->mouseFrame.y);
}

std::int32_t NumberAtArguments(ObjectHeader* object, std::int32_t level) {
  const std::int32_t x = FirstArgument(object);
  const std::int32_t y = NextArgument(object);
  return NumberAt(object, level, x, y);
}

// The rectangle (document coordinates) of element n of the argument at the level.
bool ElementRect(ObjectHeader* object, std::int32_t level, RtfRect& rect) {
  const std::int32_t index = ElementIndex(FirstArgument(object));
  RtfDocument* document = DocumentOf(object);
  if (!document) return false;
  RtfPosition position;
  const void* found = level == kRtfLevelWord   ? static_cast<const void*>(FindRtfWord(*document, position, index))
                      : level == kRtfLevelLine ? static_cast<const void*>(FindRtfLine(*document, position, index))
                                               : static_cast<const void*>(FindRtfParagraph(*document, position, index));
  return found && GetRtfElementRect(*document, rect, position, level);
}

enum class Measure { kFrameX, kFrameY, kWidth, kHeight, kLeft, kTop };

std::int32_t ElementMeasure(ObjectHeader* object, std::int32_t level, Measure measure) {
  RtfRect rect;
  if (!ElementRect(object, level, rect)) return 0;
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
  return 0;
}

// The text of word n, without its trailing spaces and other characters
// that are not letters or digits, in a buffer of the cycle's strings.
Word WordText(ObjectHeader* object) {
  static const wchar_t kEmpty[1] = {0};
  object->state |= kStateTextResult;
  const std::int32_t index = ElementIndex(FirstArgument(object));
  const RtfDocument* document = DocumentOf(object);
  char bytes[kRtfWordCopy];
  std::size_t length = document ? CopyRtfWordText(*document, bytes, index) : 0;
  while (length > 0 && !IsCharAlphaNumericA(bytes[length - 1])) --length;
  if (length == 0) return reinterpret_cast<Word>(kEmpty);
  const ApplicationRecord* application = object->runHeader->application;
  const UINT codePage = application && application->codePage ? application->codePage : CP_ACP;
  wchar_t wide[kRtfWordCopy];
  const int made = MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), wide, kRtfWordCopy - 1);
  const std::size_t count = static_cast<std::size_t>(std::max(made, 0));
  auto* buffer = reinterpret_cast<wchar_t*>(
      object->runHeader->services.getStringBuffer(object, 0, static_cast<Word>((count + 1) * sizeof(wchar_t))));
  if (!buffer) return reinterpret_cast<Word>(kEmpty);
  std::copy(wide, wide + count, buffer);
  buffer[count] = 0;
  return reinterpret_cast<Word>(buffer);
}

std::int32_t TextSize(ObjectHeader* object, bool width) {
  const RtfDocument* document = DocumentOf(object);
  const RtfText* text = document ? document->CurrentText() : nullptr;
  if (!text) return 0;
  return width ? text->rect.right - text->rect.left : text->rect.bottom - text->rect.top;
}

std::int32_t MemoryEstimate(ObjectHeader* object) {
  const RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  std::int64_t bytes = kMemoryOfTheObject;
  for (const RtfText& text : document->texts) bytes += RtfTextMemorySize(text);
  return static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX));
}

std::int32_t CursorWord(ObjectHeader* object) {
  const RtfDocument* document = DocumentOf(object);
  if (!document) return 0;
  return RtfPositionToCounts(*document, document->focus).word + 1;
}

#define QVX_RICH_TEXT_EXPRESSION(name, body) \
  Word QVX_STDCALL name(ObjectHeader* object, Word) { return static_cast<Word>(body); }

QVX_RICH_TEXT_EXPRESSION(ScrollX, DocumentOf(object) ? DocumentOf(object)->scrollX : 0)
QVX_RICH_TEXT_EXPRESSION(ScrollY, DocumentOf(object) ? DocumentOf(object)->scrollY : 0)
QVX_RICH_TEXT_EXPRESSION(TextWidth, TextSize(object, true))
QVX_RICH_TEXT_EXPRESSION(TextHeight, TextSize(object, false))
QVX_RICH_TEXT_EXPRESSION(Zoom, DocumentOf(object) ? DocumentOf(object)->zoom : 0)
QVX_RICH_TEXT_EXPRESSION(WordAtMouse, NumberAtMouse(object, kRtfLevelWord))
QVX_RICH_TEXT_EXPRESSION(WordAtPoint, NumberAtArguments(object, kRtfLevelWord))
Word QVX_STDCALL WordTextExpression(ObjectHeader* object, Word) { return WordText(object); }
QVX_RICH_TEXT_EXPRESSION(WordX, ElementMeasure(object, kRtfLevelWord, Measure::kFrameX))
QVX_RICH_TEXT_EXPRESSION(WordY, ElementMeasure(object, kRtfLevelWord, Measure::kFrameY))
QVX_RICH_TEXT_EXPRESSION(WordWidth, ElementMeasure(object, kRtfLevelWord, Measure::kWidth))
QVX_RICH_TEXT_EXPRESSION(WordHeight, ElementMeasure(object, kRtfLevelWord, Measure::kHeight))
QVX_RICH_TEXT_EXPRESSION(LineAtMouse, NumberAtMouse(object, kRtfLevelLine))
QVX_RICH_TEXT_EXPRESSION(LineAtPoint, NumberAtArguments(object, kRtfLevelLine))
QVX_RICH_TEXT_EXPRESSION(LineX, ElementMeasure(object, kRtfLevelLine, Measure::kFrameX))
QVX_RICH_TEXT_EXPRESSION(LineY, ElementMeasure(object, kRtfLevelLine, Measure::kFrameY))
QVX_RICH_TEXT_EXPRESSION(LineWidth, ElementMeasure(object, kRtfLevelLine, Measure::kWidth))
QVX_RICH_TEXT_EXPRESSION(LineHeight, ElementMeasure(object, kRtfLevelLine, Measure::kHeight))
QVX_RICH_TEXT_EXPRESSION(ParagraphAtMouse, NumberAtMouse(object, kRtfLevelParagraph))
QVX_RICH_TEXT_EXPRESSION(ParagraphAtPoint, NumberAtArguments(object, kRtfLevelParagraph))
QVX_RICH_TEXT_EXPRESSION(ParagraphX, ElementMeasure(object, kRtfLevelParagraph, Measure::kFrameX))
QVX_RICH_TEXT_EXPRESSION(ParagraphY, ElementMeasure(object, kRtfLevelParagraph, Measure::kFrameY))
QVX_RICH_TEXT_EXPRESSION(ParagraphWidth, ElementMeasure(object, kRtfLevelParagraph, Measure::kWidth))
QVX_RICH_TEXT_EXPRESSION(ParagraphHeight, ElementMeasure(object, kRtfLevelParagraph, Measure::kHeight))
QVX_RICH_TEXT_EXPRESSION(WordLeft, ElementMeasure(object, kRtfLevelWord, Measure::kLeft))
QVX_RICH_TEXT_EXPRESSION(WordTop, ElementMeasure(object, kRtfLevelWord, Measure::kTop))
QVX_RICH_TEXT_EXPRESSION(LineLeft, ElementMeasure(object, kRtfLevelLine, Measure::kLeft))
QVX_RICH_TEXT_EXPRESSION(LineTop, ElementMeasure(object, kRtfLevelLine, Measure::kTop))
QVX_RICH_TEXT_EXPRESSION(ParagraphLeft, ElementMeasure(object, kRtfLevelParagraph, Measure::kLeft))
QVX_RICH_TEXT_EXPRESSION(ParagraphTop, ElementMeasure(object, kRtfLevelParagraph, Measure::kTop))
QVX_RICH_TEXT_EXPRESSION(Memory, MemoryEstimate(object))
QVX_RICH_TEXT_EXPRESSION(CursorWordNumber, CursorWord(object))

#undef QVX_RICH_TEXT_EXPRESSION

}  // namespace

const ExpressionRoutine kRichTextExpressionRoutines[kRichTextExpressionCount] = {
    ScrollX,            // 80
    ScrollY,            // 81
    TextWidth,          // 82
    TextHeight,         // 83
    Zoom,               // 84
    WordAtMouse,        // 85
    WordAtPoint,        // 86
    WordTextExpression, // 87
    WordX,              // 88
    WordY,              // 89
    WordWidth,          // 90
    WordHeight,         // 91
    LineAtMouse,        // 92
    LineAtPoint,        // 93
    LineX,              // 94
    LineY,              // 95
    LineWidth,          // 96
    LineHeight,         // 97
    ParagraphAtMouse,   // 98
    ParagraphAtPoint,   // 99
    ParagraphX,         // 100
    ParagraphY,         // 101
    ParagraphWidth,     // 102
    ParagraphHeight,    // 103
    WordLeft,           // 104
    WordTop,            // 105
    LineLeft,           // 106
    LineTop,            // 107
    ParagraphLeft,      // 108
    ParagraphTop,       // 109
    Memory,             // 110
    CursorWordNumber,   // 111
};

}  // namespace qvx::player
