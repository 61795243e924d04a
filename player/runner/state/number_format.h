// The narrow texts of numbers that counter-family objects show: integers
// padded to a number of digits, doubles with fixed decimals or significant
// digits, as the C run time converts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qvx::player {

// Room for any result: a double's 309 integer digits, 15 decimals, sign,
// point and terminator. Smaller buffers get a truncated, terminated text.
inline constexpr std::size_t kNumberTextSize = 352;

// Flags of FormatIntegerPadded and FormatDoubleByFlags.
inline constexpr std::uint32_t kNumberDigitCount = 0x000F;    // integers: digits shown, 0 all
inline constexpr std::uint32_t kNumberSignificant = 0x00F0;   // doubles: significant digits - 1
inline constexpr std::uint32_t kNumberFormatted = 0x0200;     // doubles: otherwise "%g"
inline constexpr std::uint32_t kNumberFixedDecimals = 0x0400;
inline constexpr std::uint32_t kNumberLeadingZeros = 0x0800;
inline constexpr std::uint32_t kNumberDecimals = 0xF000;

// decimals >= 0: that many decimals as the run time's fixed conversion
// gives them; -1: `digits` significant digits as its general conversion
// gives them, without a trailing point.
void FormatDoubleDigits(std::int32_t decimals, std::span<char> text, std::int32_t digits, double value);

// Exactly `flags & 0xF` digits after a minus sign for negative values
// (zero-padded, or the last digits of a longer number); all of them for 0.
void FormatIntegerPadded(std::span<char> text, std::int32_t value, std::uint32_t flags);

void FormatDoubleByFlags(std::span<char> text, std::uint32_t flags, double value);

}  // namespace qvx::player
