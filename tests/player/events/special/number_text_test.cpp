// Texts read as numbers and numbers written as hexadecimal and binary
// texts, against hand-computed results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "events/special/number_text.h"
#include "qvx/run_value.h"

namespace qvx::test {
namespace {

using player::ParseNumberText;

// The table keeps expected values as doubles so that one column serves both result types; its
// integers fit a double exactly. The type is checked first because it decides which field of the
// result, integer or real, is then compared.
TEST(ParseNumberText, GivesIntegersAndDoublesAsTheTextMarksThem) {
  struct Case {
    const wchar_t* text;
    std::int32_t type;
    double value;
  } cases[] = {
      {L"42", kRunValueInteger, 42},
      {L"  42", kRunValueInteger, 42},
      {L"\t 7", kRunValueInteger, 7},
      {L"3", kRunValueInteger, 3},
      {L"3.0", kRunValueDouble, 3.0},
      {L"3.", kRunValueDouble, 3.0},
      {L"-5", kRunValueInteger, -5},
      {L"-0", kRunValueInteger, 0},
      {L"-", kRunValueInteger, 0},
      {L"007", kRunValueInteger, 7},
      {L"12abc", kRunValueInteger, 12},
      {L"12 34", kRunValueInteger, 12},
      {L"2.5", kRunValueDouble, 2.5},
      {L"-0.25", kRunValueDouble, -0.25},
      {L"1.5.7", kRunValueDouble, 1.5},
      // The range of integers stops one short of the 32-bit limits.
      {L"2147483646", kRunValueInteger, 2147483646},
      {L"-2147483646", kRunValueInteger, -2147483646},
      {L"2147483647", kRunValueDouble, 2147483647},
      {L"-2147483647", kRunValueDouble, -2147483647},
      {L"99999999999", kRunValueDouble, 99999999999},
      // Exponents, marked by D or E in either case, with a sign.
      {L"1e3", kRunValueDouble, 1000},
      {L"1E3", kRunValueDouble, 1000},
      {L"2d2", kRunValueDouble, 200},
      {L"2D-2", kRunValueDouble, 0.02},
      {L"5e+1", kRunValueDouble, 50},
      {L"1e", kRunValueDouble, 1},
      {L"1e2e3", kRunValueDouble, 100},
      {L"7-3", kRunValueInteger, 7},
      // Hexadecimal and binary: 32-bit words, wrapping.
      {L"0x1F", kRunValueInteger, 31},
      {L"0X1f", kRunValueInteger, 31},
      {L"0xFFFFFFFF", kRunValueInteger, -1},
      {L"0x100000001", kRunValueInteger, 1},
      {L"0x", kRunValueInteger, 0},
      {L"0xG", kRunValueInteger, 0},
      {L" 0x10", kRunValueInteger, 16},
      {L"0b101", kRunValueInteger, 5},
      {L"0B11", kRunValueInteger, 3},
      {L"0b1012", kRunValueInteger, 5},
      {L"0b11111111111111111111111111111111", kRunValueInteger, -1},
      {L"0b", kRunValueInteger, 0},
      {L"-0x10", kRunValueInteger, 0},  // a minus is decimal: "-0", then x ends it
      // Anything else is 0.
      {L"", kRunValueInteger, 0},
      {L"   ", kRunValueInteger, 0},
      {L"abc", kRunValueInteger, 0},
      {L"+5", kRunValueInteger, 0},
      {L".5", kRunValueInteger, 0},
      {L"x12", kRunValueInteger, 0},
  };
  for (const Case& c : cases) {
    const RunValue value = ParseNumberText(c.text);
    std::string text;
    // Narrowing character by character loses nothing here because the table's texts are plain
    // ASCII. A new row with other characters would garble the failure message, though not the
    // check itself.
    for (const wchar_t* p = c.text; *p; ++p) text += static_cast<char>(*p);
    ASSERT_EQ(value.type, c.type) << '"' << text << '"';
    if (c.type == kRunValueInteger) {
      // Hexadecimal and binary rows compare the word's bits as a signed number: 0xFFFFFFFF gives
      // -1, and 0x100000001 drops its ninth digit and gives 1.
      EXPECT_EQ(value.integer, static_cast<std::int32_t>(c.value)) << '"' << text << '"';
    } else {
      // Allows a few units in the last place, so 2D-2 need not match the literal 0.02 bit for bit.
      EXPECT_DOUBLE_EQ(value.real, c.value) << '"' << text << '"';
    }
  }
}

// A null pointer reads like an empty text: integer 0.
TEST(ParseNumberText, EdgesOfTheConversion) {
  EXPECT_EQ(ParseNumberText(nullptr).type, kRunValueInteger);
  EXPECT_EQ(ParseNumberText(nullptr).integer, 0);
  const RunValue huge = ParseNumberText(L"1e999");
  ASSERT_EQ(huge.type, kRunValueDouble);
  // 10^999 is far above the largest double, about 1.8e308, and the overflow shows as infinity of
  // type double, not as an error or an integer.
  EXPECT_TRUE(std::isinf(huge.real));
  // A very long number is read without running past its buffer.
  std::wstring digits(5000, L'9');
  // The text has neither point nor exponent; its size alone makes it a double. The check is just a
  // lower bound, so a finite value from shortened digits and infinity both pass.
  const RunValue many = ParseNumberText(digits.c_str());
  ASSERT_EQ(many.type, kRunValueDouble);
  EXPECT_GT(many.real, 1e300);
  std::wstring fraction = L"0." + std::wstring(5000, L'3');
  const RunValue third = ParseNumberText(fraction.c_str());
  ASSERT_EQ(third.type, kRunValueDouble);
  // A double holds about 17 significant digits, so dropping the later threes still gives one
  // third.
  EXPECT_DOUBLE_EQ(third.real, 1.0 / 3.0);
}

// Digits are uppercase and leading zeros are left out, except that zero keeps a single digit.
TEST(NumberWords, HexadecimalAndBinary) {
  struct Case {
    std::uint32_t word;
    const wchar_t* hexadecimal;
    const wchar_t* binary;
  } cases[] = {
      {0, L"0x0", L"0b0"},
      {5, L"0x5", L"0b101"},
      {255, L"0xFF", L"0b11111111"},
      {0xABCDEF12u, L"0xABCDEF12", L"0b10101011110011011110111100010010"},
      {0x80000000u, L"0x80000000", L"0b10000000000000000000000000000000"},
      {0xFFFFFFFFu, L"0xFFFFFFFF", L"0b11111111111111111111111111111111"},
  };
  for (const Case& c : cases) {
    // The longest text is binary with the top bit set: two prefix characters, 32 digits and the
    // terminator, 35 in all, which the size constant must cover.
    wchar_t text[player::kNumberWordsSize];
    player::FormatHexadecimal(text, c.word);
    EXPECT_STREQ(text, c.hexadecimal) << c.word;
    player::FormatBinary(text, c.word);
    EXPECT_STREQ(text, c.binary) << c.word;
  }
}

}  // namespace
}  // namespace qvx::test
