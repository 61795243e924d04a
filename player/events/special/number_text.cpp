/*
 * Reads a number out of text and writes 32-bit words back as hexadecimal or binary text.
 * ParseNumberText picks the route: a "0b" or "0x" prefix goes to ParseRadix, anything else is
 * copied into a bounded local buffer and converted there. The form of the text as well as its
 * value decides between an integer and a double result. The functions share no state, so they can
 * be called in any order.
 */
#include "events/special/number_text.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "events/expressions/value_conversions.h"

namespace qvx::player {

namespace {

// One below the largest 32-bit integer, so the cast after the range test cannot overflow;
// "2147483647" therefore comes back as a double.
constexpr double kIntegerLimit = 2147483646.0;
// The longest decimal number handed to the conversion: a longer one is
// cut there (its digits beyond the 17th cannot change the double, but the
// exponent of a number that long can, which no application writes).
constexpr std::size_t kScanLimit = 400;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexadecimalDigit(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// Stops at the first character that is no digit of the radix, the terminator included, so "0x1G"
// gives 1 and a bare "0x" gives 0. Bits above the 32nd drop out: "0x1FFFFFFFF" gives -1.
RunValue ParseRadix(const wchar_t* digits, std::uint32_t radix) {
  std::uint32_t value = 0;
  for (;; ++digits) {
    const int digit = HexadecimalDigit(*digits);
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= radix) break;
    value = value * radix + static_cast<std::uint32_t>(digit);
  }
  return IntegerValue(static_cast<std::int32_t>(value));
}

}  // namespace

RunValue ParseNumberText(const wchar_t* text) {
  if (!text) return IntegerValue(0);
  while (IsBlank(*text)) ++text;
  if (*text != L'-' && !IsDigit(*text)) return IntegerValue(0);
  // The prefix must come first: "-0x10" takes the decimal route, where the scan stops at the x and
  // the result is integer 0.
  if (text[0] == L'0' && (text[1] == L'b' || text[1] == L'B')) return ParseRadix(text + 2, 2);
  if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) return ParseRadix(text + 2, 16);

  // The scanned part, with a D exponent written as the E the conversion
  // knows.
  wchar_t scanned[kScanLimit + 1];
  std::size_t length = 0;
  bool isDouble = false;
  bool exponent = false;
  const wchar_t* p = text;
  if (*p == L'-') scanned[length++] = *p++;
  for (; length < kScanLimit; ++p) {
    wchar_t c = *p;
    const bool marksExponent = !exponent && (c == L'D' || c == L'E' || c == L'd' || c == L'e');
    const bool signsExponent = exponent && (c == L'+' || c == L'-');
    if (!IsDigit(c) && c != L'.' && !marksExponent && !signsExponent) break;
    if (c == L'.') isDouble = true;
    if (marksExponent) {
      isDouble = exponent = true;
      c = L'e';
    }
    scanned[length++] = c;
  }
  scanned[length] = L'\0';
  const double value = std::wcstod(scanned, nullptr);
  // "12" gives an integer, while "12." and "1e2" stay doubles although whole. "3000000000" is a
  // double because of the range.
  if (!isDouble && std::trunc(value) == value && value >= -kIntegerLimit && value <= kIntegerLimit) {
    return IntegerValue(static_cast<std::int32_t>(value));
  }
  return DoubleValue(value);
}

void FormatHexadecimal(std::span<wchar_t, kNumberWordsSize> text, std::uint32_t word) {
  std::swprintf(text.data(), text.size(), L"0x%lX", static_cast<unsigned long>(word));
}

void FormatBinary(std::span<wchar_t, kNumberWordsSize> text, std::uint32_t word) {
  std::size_t at = 0;
  text[at++] = L'0';
  text[at++] = L'b';
  // For word 5 there are 29 leading zeros, so the loop starts at bit 2 and writes "0b101". Zero
  // starts at bit 0 to get its one digit.
  for (int bit = word ? 31 - std::countl_zero(word) : 0; bit >= 0; --bit) {
    text[at++] = (word >> bit) & 1 ? L'1' : L'0';
  }
  text[at] = L'\0';
}

}  // namespace qvx::player
