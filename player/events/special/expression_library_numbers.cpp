// Random numbers, conversions between numbers and texts, rounding, the
// minimum, maximum and limit, and colours.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "events/special/expression_arguments.h"
#include "events/special/expression_library.h"
#include "events/special/number_text.h"
#include "runner/cycle/random_generator.h"
#include "runner/state/number_format.h"

namespace qvx::player {

namespace {

// The result of expression 58 holds at most this many units.
constexpr std::size_t kFormattedUnits = 64;

// A double when either is one, else an integer; a text counts as 0.
template <typename Pick>
RunValue PickNumber(const RunValue& a, const RunValue& b, Pick pick) {
  // Both operands are brought to one type before they are compared, and the result keeps that
  // type: the maximum of the integer 3 and 2.5 is the double 3.0.
  if (IsDouble(a) || IsDouble(b)) return DoubleValue(pick(ValueAsDouble(a), ValueAsDouble(b)));
  return IntegerValue(pick(ValueAsInteger(a), ValueAsInteger(b)));
}
// b only when it is strictly below (above) a, so that a NaN keeps the other.
constexpr auto kLower = [](auto a, auto b) { return b < a ? b : a; };
constexpr auto kHigher = [](auto a, auto b) { return b > a ? b : a; };

// The cast keeps the integer's bits, so a negative number is written in two's complement: -1 is
// formatted as 4294967295.
std::uint32_t NextWord(RunHeader& header) { return static_cast<std::uint32_t>(NextInteger(header)); }

}  // namespace

void RandomExpression(RunHeader& header) {
  const std::int32_t n = NextInteger(header);
  PutInteger(header, static_cast<std::int32_t>(NextRandom(header, n)));
}

void RandomBetweenExpression(RunHeader& header) {
  const std::int32_t low = NextInteger(header);
  const std::int32_t high = NextInteger(header);
  // Unsigned arithmetic is used because the signed difference of two distant bounds could
  // overflow. For -5 and 5 the range is 11, and a random number from 0 to 10 added to the low
  // bound lands in -5 to 5.
  const std::uint32_t range = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1;
  PutInteger(header, static_cast<std::int32_t>(static_cast<std::uint32_t>(low) +
                                               NextRandom(header, static_cast<std::int32_t>(range))));
}

void NumberToTextExpression(RunHeader& header) {
  const RunValue value = NextArgument(header);
  if (IsText(value)) {
    PutResult(header, value);
    return;
  }
  wchar_t text[kNumberTextSize];
  if (IsDouble(value)) {
    char narrow[kNumberTextSize];
    FormatDoubleByFlags(narrow, 0, value.real);
    std::size_t n = 0;
    // Going through unsigned char keeps a character above 127 from being sign-extended into a
    // different wide one. Both buffers have the same number of units, so whatever fits the narrow
    // one fits here with its zero.
    for (; narrow[n]; ++n) text[n] = static_cast<unsigned char>(narrow[n]);
    text[n] = L'\0';
  } else {
    std::swprintf(text, std::size(text), L"%i", ValueAsInteger(value));
  }
  PutNewText(header, text);
}

void TextToNumberExpression(RunHeader& header) { PutResult(header, ParseNumberText(NextString(header))); }

void HexadecimalExpression(RunHeader& header) {
  wchar_t text[kNumberWordsSize];
  FormatHexadecimal(text, NextWord(header));
  PutNewText(header, text);
}

void BinaryExpression(RunHeader& header) {
  wchar_t text[kNumberWordsSize];
  FormatBinary(text, NextWord(header));
  PutNewText(header, text);
}

void ZeroExpression(RunHeader& header) { PutInteger(header, 0); }

// NextInteger already does the truncation, so 2.9 gives 2 and -2.9 gives -2.
void IntegerPartExpression(RunHeader& header) { PutInteger(header, NextInteger(header)); }

void BitwiseNotExpression(RunHeader& header) { PutInteger(header, ~NextInteger(header)); }

void MinimumExpression(RunHeader& header) {
  const RunValue a = NextArgument(header);
  const RunValue b = NextArgument(header);
  PutResult(header, PickNumber(a, b, kLower));
}

void MaximumExpression(RunHeader& header) {
  const RunValue a = NextArgument(header);
  const RunValue b = NextArgument(header);
  PutResult(header, PickNumber(a, b, kHigher));
}

void LimitExpression(RunHeader& header) {
  const RunValue value = NextArgument(header);
  const RunValue low = NextArgument(header);
  const RunValue high = NextArgument(header);
  // The high bound is applied last and therefore wins when the bounds cross: value 5, low 10 and
  // high 3 give 10 and then 3. A double among the three makes the result a double, even if an
  // integer is the one picked.
  PutResult(header, PickNumber(PickNumber(value, low, kHigher), high, kLower));
}

void RoundExpression(RunHeader& header) {
  const RunValue value = NextArgument(header);
  if (!IsDouble(value)) {
    PutInteger(header, ValueAsInteger(value));
    return;
  }
  double whole = std::trunc(value.real);
  // The fraction is compared instead of adding 0.5 to the value, since that sum can itself round
  // up to the next whole number for a value just below one half. The two tests differ on purpose
  // at the half, which goes upward: 2.5 gives 3, -2.5 gives -2, and -2.6 gives -3.
  const double fraction = value.real - whole;
  if (fraction >= 0.5) whole += 1;
  if (fraction < -0.5) whole -= 1;
  PutInteger(header, TruncateToInteger(whole));
}

void FormatDigitsExpression(RunHeader& header) {
  const double value = NextNumber(header);
  const std::int32_t digits = NextInteger(header);
  const std::int32_t decimals = NextInteger(header);
  char narrow[kNumberTextSize];
  // The formatter takes the decimals first and the digits third, unlike the order in which the
  // expression supplies them.
  FormatDoubleDigits(decimals, narrow, digits, value);
  wchar_t text[kFormattedUnits + 1];
  const int length = static_cast<int>(std::min(std::strlen(narrow), kFormattedUnits));
  const int units = MultiByteToWideChar(CP_ACP, 0, narrow, length, text, static_cast<int>(kFormattedUnits));
  // The length passed to the conversion leaves out the zero, so none is written and it must be set
  // here; the buffer's extra unit holds it after a full 64. A failed conversion returns 0 and
  // yields an empty text.
  text[units > 0 ? units : 0] = L'\0';
  PutNewText(header, text);
}

void ColourExpression(RunHeader& header) {
  const std::int32_t red = NextInteger(header);
  const std::int32_t green = NextInteger(header);
  const std::int32_t blue = NextInteger(header);
  // Red lies in the lowest byte and blue in the third. Red 255, green 128 and blue 0 give 32768 +
  // 255 = 33023. The masks keep a part above 255 from spilling into its neighbour, so 256 counts
  // as 0.
  PutInteger(header, (blue & 255) << 16 | (green & 255) << 8 | (red & 255));
}

void RedPartExpression(RunHeader& header) { PutInteger(header, NextInteger(header) & 255); }
// The shift binds tighter than the mask: 33023 >> 8 is 128, and the mask then drops higher bytes,
// including the sign bits that shifting a negative number brings in.
void GreenPartExpression(RunHeader& header) { PutInteger(header, NextInteger(header) >> 8 & 255); }
void BluePartExpression(RunHeader& header) { PutInteger(header, NextInteger(header) >> 16 & 255); }

}  // namespace qvx::player
