// Parts of texts, their length, case and searches, and the constant texts.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "events/special/expression_arguments.h"
#include "events/special/expression_library.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"

namespace qvx::player {

namespace {

using Text = std::wstring_view;

// Signed and 64 bits wide, so sums and differences with 32-bit arguments cannot wrap and a
// negative one stays negative instead of becoming a huge size.
std::int64_t LengthOf(Text text) { return static_cast<std::int64_t>(text.size()); }

// The callers first limit count so that start + count stays within the text. A start past the end
// therefore always comes with a count below 1, and the test on count must precede substr, which
// throws for such a start.
void PutPart(RunHeader& header, Text text, std::int64_t start, std::int64_t count) {
  if (count < 1) {
    PutLastingText(header, kEmptyText);
    return;
  }
  PutNewText(header, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

// A copy of the text converted in place, in the pool; with the
// application's C locale when it has one, else the current one.
template <typename Convert>
void PutConverted(RunHeader& header, Convert convert) {
  const Text text = NextString(header);
  const _locale_t locale = header.application ? header.application->locale : nullptr;
  wchar_t* copy = nullptr;
  if (!AllocateBlock(text.size() + 1, copy, false)) {
    PutLastingText(header, kEmptyText);
    return;
  }
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = L'\0';
  // The size takes in the terminator, which the _s functions require to find within it.
  convert(copy, text.size() + 1, locale);
  PutLastingText(header, AddTemporaryString(ExpressionState(header), copy));
}

}  // namespace

void LeftPartExpression(RunHeader& header) {
  const Text text = NextString(header);
  const std::int64_t n = NextInteger(header);
  // With "Hello", 9 gives the whole text; -2 stays -2 and gives the empty text.
  PutPart(header, text, 0, std::min(n, LengthOf(text)));
}

void RightPartExpression(RunHeader& header) {
  const Text text = NextString(header);
  const std::int64_t count = std::min<std::int64_t>(NextInteger(header), LengthOf(text));
  // With "Hello", 2 starts at 3 and gives "lo". A count of -1 puts the start at 6, past the end,
  // but PutPart answers with the empty text before using it.
  PutPart(header, text, LengthOf(text) - count, count);
}

void MiddlePartExpression(RunHeader& header) {
  const Text text = NextString(header);
  // The start counts from 0. A negative one becomes 0 without shortening the count, so "Hello",
  // -2, 3 gives "Hel".
  const std::int64_t start = std::max(NextInteger(header), 0);
  std::int64_t count = NextInteger(header);
  // With "Hello", start 7 and count 3, the sum 10 exceeds 5 and the count becomes -2, hence the
  // empty text.
  if (start + count > LengthOf(text)) count = LengthOf(text) - start;
  PutPart(header, text, start, count);
}

void TextLengthExpression(RunHeader& header) {
  // Counts UTF-16 units, so a character stored as a surrogate pair counts as 2.
  PutInteger(header, static_cast<std::int32_t>(Text(NextString(header)).size()));
}

void NewLineExpression(RunHeader& header) { PutLastingText(header, L"\r\n"); }
void EmptyTextExpression(RunHeader& header) { PutLastingText(header, kEmptyText); }
void SystemNameExpression(RunHeader& header) { PutLastingText(header, L"Windows"); }

void LowerCaseExpression(RunHeader& header) {
  PutConverted(header, [](wchar_t* text, std::size_t size, _locale_t locale) {
    locale ? _wcslwr_s_l(text, size, locale) : _wcslwr_s(text, size);
  });
}

void UpperCaseExpression(RunHeader& header) {
  PutConverted(header, [](wchar_t* text, std::size_t size, _locale_t locale) {
    locale ? _wcsupr_s_l(text, size, locale) : _wcsupr_s(text, size);
  });
}

// A negative start searches the whole text.
void FindExpression(RunHeader& header) {
  const Text text = NextString(header);
  const Text wanted = NextString(header);
  const std::int64_t start = std::max(NextInteger(header), 0);
  std::size_t found = Text::npos;
  // The result counts from 0. A start at or past the end gives -1, even for an empty wanted text,
  // which find itself would report at the very end.
  if (start < LengthOf(text)) found = text.find(wanted, static_cast<std::size_t>(start));
  PutInteger(header, found == Text::npos ? -1 : static_cast<std::int32_t>(found));
}

void FindLastExpression(RunHeader& header) {
  const Text text = NextString(header);
  const Text wanted = NextString(header);
  const std::int32_t start = NextInteger(header);
  std::size_t found = Text::npos;
  // The match must begin at or before start: in "abcabc", "abc" is found at 3 from 4, but at 0
  // from 2. A negative start finds nothing, unlike in FindExpression.
  if (start >= 0) found = text.rfind(wanted, std::min(static_cast<std::size_t>(start), text.size()));
  PutInteger(header, found == Text::npos ? -1 : static_cast<std::int32_t>(found));
}

}  // namespace qvx::player
