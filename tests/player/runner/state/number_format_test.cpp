#include "runner/state/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace qvx::player {
namespace {

TEST(NumberFormat, IntegersPaddedToTheirDigits) {
  struct Case {
    std::int32_t value;
    std::uint32_t flags;
    const char* text;
  };
  const Case cases[] = {
      {42, 5, "00042"},    {-7, 3, "-007"},   {12345, 3, "345"},           {-12345, 0, "-12345"},
      {0, 1, "0"},         {7, 0x10, "7"},    {INT32_MIN, 0, "-2147483648"}, {INT32_MIN, 15, "-000002147483648"},
      {INT32_MIN, 2, "-48"},
  };
  for (const Case& c : cases) {
    char text[kNumberTextSize];
    FormatIntegerPadded(text, c.value, c.flags);
    EXPECT_STREQ(text, c.text) << c.value << " flags " << c.flags;
  }
}

TEST(NumberFormat, DoublesByFlags) {
  struct Case {
    double value;
    std::uint32_t flags;
    const char* text;
  };
  const Case cases[] = {
      {0.5, 0, "0.5"},             // "%g"
      {0.5, 0x220, "0.5"},         // 3 decimals below 1, trailing zeros stripped
      {-0.25, 0x220, "-0.25"},
      {0.0996, 0x220, "0.1"},      // rounded up across the point
      {1.996, 0x2620, "2.00"},     // fixed decimals keep their zeros
      {9.996, 0x2620, "10.00"},    // the carry adds an integer digit
      {-3.14159, 0x4620, "-3.1416"},
      {123.456, 0x220, "123"},     // 3 significant digits
      {1.0, 0x220, "1"},           // no trailing point
      {2.5, 0x2E20, "2.50"},       // leading zeros: 3 digit characters and the point
      {2.5, 0x1E20, "02.5"},
      {123.5, 0x1E10, "3.5"},      // 2 digits and the point: the last characters
      {-7.0, 0x0E40, "-00007"},    // 5 significant digits, no point
      {0.00012, 0x0230, "0.0001"}, // 4 decimals below 1
  };
  for (const Case& c : cases) {
    char text[kNumberTextSize];
    FormatDoubleByFlags(text, c.flags, c.value);
    EXPECT_STREQ(text, c.text) << c.value << " flags 0x" << std::hex << c.flags;
  }
}

TEST(NumberFormat, DoubleDigitsBelowOneAndBeyondTheBuffer) {
  char text[kNumberTextSize];
  FormatDoubleDigits(3, text, 0, 0.0042);
  EXPECT_STREQ(text, "0.004");
  FormatDoubleDigits(2, text, 0, 0.0004);
  EXPECT_STREQ(text, "0") << "no digit left";
  FormatDoubleDigits(-1, text, 4, 1234567.0);
  EXPECT_EQ(std::string(text).substr(0, 5), "1.235");
  FormatDoubleDigits(2, text, 0, -1e20);
  EXPECT_STREQ(text, "-100000000000000000000.00");
  char small[6];
  FormatDoubleDigits(2, small, 0, 123456.0);
  EXPECT_STREQ(small, "12345") << "truncated and terminated";
}

}  // namespace
}  // namespace qvx::player
