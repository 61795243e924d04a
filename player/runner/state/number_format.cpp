/*
 * Writes numbers as text into the caller's fixed buffer, cutting what does not fit. Integers are
 * padded or cut to a digit count; doubles get their digits from the C runtime. FormatDoubleByFlags
 * unpacks the digit count, decimals and padding from the flags, and PutDoubleDigits lays out the
 * digits, as it does for FormatDoubleDigits.
 */
#include "runner/state/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qvx::player {

namespace {

constexpr std::int32_t kGeneralConversion = -1;
// _gcvt writes at most the digits, a sign, a point and a four-part exponent.
constexpr std::size_t kGeneralTextSize = 40;

// Appends to a fixed buffer, dropping what does not fit; always terminated.
class TextWriter {
 public:
  explicit TextWriter(std::span<char> text) : text_(text) {
    if (!text_.empty()) text_[0] = '\0';
  }

  void Put(std::string_view part) {
    if (text_.empty()) return;
    // The length stays below the buffer's size, one byte being kept for the terminator, so this
    // cannot wrap below 0.
    const std::size_t room = text_.size() - 1 - length_;
    const std::size_t count = std::min(room, part.size());
    std::memcpy(text_.data() + length_, part.data(), count);
    length_ += count;
    text_[length_] = '\0';
  }
  void Repeat(char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put({&c, 1});
  }

  std::string_view view() const { return {text_.data(), length_}; }
  // Drops trailing characters equal to `c`, never the first one.
  void StripTrailing(char c) {
    while (length_ > 1 && text_[length_ - 1] == c) text_[--length_] = '\0';
  }

 private:
  std::span<char> text_;
  std::size_t length_ = 0;
};

void PutDoubleDigits(TextWriter& out, std::int32_t decimals, std::int32_t digits, double value) {
  if (decimals == kGeneralConversion) {
    char general[kGeneralTextSize];
    _gcvt(value, std::clamp(digits, 1, 17), general);
    std::string_view text = general;
    // _gcvt ends a whole number with a bare point: "5." becomes "5".
    if (text.ends_with('.')) text.remove_suffix(1);
    out.Put(text);
    return;
  }
  int point = 0;
  int negative = 0;
  // The digits come without a point, whose place is given apart: 3.14159 with 2 decimals gives
  // "314" and point 1, written as "3.14".
  const std::string_view text = _fcvt(value, std::max(decimals, 0), &point, &negative);
  if (negative) out.Put("-");
  if (point > 0) {
    const std::size_t integral = std::min<std::size_t>(static_cast<std::size_t>(point), text.size());
    out.Put(text.substr(0, integral));
    if (integral < text.size()) {
      out.Put(".");
      out.Put(text.substr(integral));
    }
    return;
  }
  out.Put("0");
  if (text.empty()) return;
  out.Put(".");
  // A point at or below 0 counts the zeros before the first digit: 0.05 with 3 decimals gives "50"
  // and point -1, written as "0.050".
  out.Repeat('0', static_cast<std::size_t>(-point));
  out.Put(text);
}

}  // namespace

void FormatDoubleDigits(std::int32_t decimals, std::span<char> text, std::int32_t digits, double value) {
  TextWriter out(text);
  PutDoubleDigits(out, decimals, digits, value);
}

void FormatIntegerPadded(std::span<char> text, std::int32_t value, std::uint32_t flags) {
  TextWriter out(text);
  const std::size_t shown = flags & kNumberDigitCount;
  char number[16];
  if (shown == 0) {
    std::snprintf(number, sizeof number, "%d", value);
    out.Put(number);
    return;
  }
  if (value < 0) out.Put("-");
  // Negated as unsigned, because the lowest 32-bit integer has no positive counterpart.
  const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::string_view all(number, static_cast<std::size_t>(std::snprintf(number, sizeof number, "%u", magnitude)));
  if (all.size() < shown) out.Repeat('0', shown - all.size());
  // The last digits are kept: 12345 shown in 3 gives "345", while -7 gives "-007".
  out.Put(all.substr(all.size() > shown ? all.size() - shown : 0));
}

void FormatDoubleByFlags(std::span<char> text, std::uint32_t flags, double value) {
  TextWriter out(text);
  if (!(flags & kNumberFormatted)) {
    char general[kGeneralTextSize];
    _snprintf(general, sizeof general - 1, "%g", value);
    general[sizeof general - 1] = '\0';
    out.Put(general);
    return;
  }
  // The field holds the count less one, so 0 means one digit.
  const std::int32_t digits = static_cast<std::int32_t>((flags & kNumberSignificant) >> 4) + 1;
  std::int32_t decimals = kGeneralConversion;
  bool stripZeros = false;
  if (flags & kNumberFixedDecimals) {
    decimals = static_cast<std::int32_t>((flags & kNumberDecimals) >> 12);
  } else if (value > -1 && value < 1) {
    // Below 1 in size, the digit count serves as the decimals: 0.25 with 4 digits becomes
    // "0.2500", then "0.25" once stripped.
    decimals = digits;
    stripZeros = true;
  }
  if (flags & kNumberLeadingZeros) {
    if (value < 0) out.Put("-");
    char body[kNumberTextSize];
    FormatDoubleDigits(decimals, body, digits, std::fabs(value));
    const std::string_view number = body;
    // The point does not use up a digit: -3.5 with 5 digits and 2 decimals has the body "3.50" and
    // width 6, giving "-003.50". The sign is written beforehand so that the zeros follow it.
    const std::size_t width = static_cast<std::size_t>(digits) + (number.find('.') != number.npos ? 1 : 0);
    if (number.size() < width) out.Repeat('0', width - number.size());
    out.Put(number.substr(number.size() > width ? number.size() - width : 0));
  } else {
    PutDoubleDigits(out, decimals, digits, value);
  }
  if (stripZeros) out.StripTrailing('0');
}

}  // namespace qvx::player
