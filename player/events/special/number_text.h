// Numbers read from texts and written as texts by the expressions of the
// special object (and by any object that shows its text as a number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "qvx/run_value.h"

namespace qvx::player {

// A text read as a number: leading blanks skipped; "0b" or "0x" (either
// case) and binary or hexadecimal digits give a wrapping 32-bit integer;
// otherwise an optional '-', digits, a point, an exponent marked by D or E
// (either case) and its sign, converted as the C library converts them.
// An integer when nothing marked a double and the value is whole and
// within +-2147483646, else a double. Integer 0 for a text (or null)
// that starts with neither '-' nor a digit.
RunValue ParseNumberText(const wchar_t* text);

// Room for every text below with its terminator.
inline constexpr std::size_t kNumberWordsSize = 40;

// "0x" and the upper-case hexadecimal digits of the word, no padding.
void FormatHexadecimal(std::span<wchar_t, kNumberWordsSize> text, std::uint32_t word);
// "0b" and the bits from the highest set one down; "0b0" for 0.
void FormatBinary(std::span<wchar_t, kNumberWordsSize> text, std::uint32_t word);

}  // namespace qvx::player
