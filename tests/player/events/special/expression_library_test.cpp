// The special object's expression functions, each against results worked
// out by hand: mathematics in degrees with its exact zeros, rounding,
// the typing of minimum, maximum and limit, texts and their parts and
// searches, conversions, colours, random numbers from a known seed, the
// command line's switches and an embedded file's path.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cwchar>
#include <cmath>
#include <string>
#include <vector>

#include "events/special/command_line_switches.h"
#include "player/events/special/special_fixture.h"
#include "qvx/containers.h"
#include "shell/current_application.h"
#include "shell/program_options.h"

namespace qvx::test {
namespace {

using Arguments = std::vector<Argument>;

// Each helper evaluates one expression by its number through Call and checks the type of the
// result as well as its value, so the right number in the wrong type still fails the test.
class ExpressionLibrary : public SpecialFixture {
 protected:
  // A result of another type comes back as NaN, which equals nothing and lies near nothing, so the
  // caller's comparison fails as well as the type check here.
  double DoubleOf(std::int16_t number, const Arguments& arguments) {
    const RunValue value = Call(number, arguments);
    EXPECT_EQ(value.type, kRunValueDouble) << "expression " << number;
    return value.type == kRunValueDouble ? value.real : NAN;
  }
  // The type check does not stop the test: after a mismatch the integer field is returned anyway,
  // so read the type failure first and ignore the number reported after it.
  std::int32_t IntegerOf(std::int16_t number, const Arguments& arguments) {
    const RunValue value = Call(number, arguments);
    EXPECT_EQ(value.type, kRunValueInteger) << "expression " << number;
    return value.integer;
  }
  std::wstring TextOfCall(std::int16_t number, const Arguments& arguments) { return TextOf(Call(number, arguments)); }
};

// These cases compare with EXPECT_EQ, not a tolerance: the sine of 180 degrees computed simply
// through radians is about 1.2e-16, which would fail. Angles outside one turn count too, as 540 is
// 360 + 180. The sign of a zero is not checked, since -0.0 equals 0.0.
TEST_F(ExpressionLibrary, SineAndCosineAreExactlyZeroWhereTheyShouldBe) {
  struct Case {
    std::int16_t number;
    double angle;
    double result;
  } cases[] = {
      {10, 180, 0.0}, {10, -180, 0.0}, {10, 540, 0.0}, {10, 0, 0.0},   {10, 90, 1.0},
      {10, -90, -1.0}, {10, 270, -1.0}, {11, 90, 0.0}, {11, 270, 0.0}, {11, -90, 0.0},
      {11, 450, 0.0},  {11, 0, 1.0},    {11, 180, -1.0}, {11, 360, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleOf(c.number, {c.angle}), c.result) << "expression " << c.number << " of " << c.angle;
  }
  // Away from the exact zeros, the conversion to radians may round in the last place, hence the
  // tolerance.
  EXPECT_NEAR(DoubleOf(10, {30.0}), 0.5, 1e-15);
  EXPECT_NEAR(DoubleOf(11, {60.0}), 0.5, 1e-15);
  EXPECT_NEAR(DoubleOf(12, {45.0}), 1.0, 1e-15);
  // -315 + 360 = 45, whose tangent is 1.
  EXPECT_NEAR(DoubleOf(12, {-315.0}), 1.0, 1e-15) << "brought into [0, 360) first";
  EXPECT_NEAR(DoubleOf(10, {std::int32_t{30}}), 0.5, 1e-15) << "an integer angle";
}

// Every case expects a double, even for an integer argument: 29 of the integer -4 is 4.0. 30
// rounds up and 31 down, so -2.1 becomes -2 and -3. The inverse functions 32 to 34 answer in
// degrees. A text counts as 0, so the root of the text "9" is 0, not 3.
TEST_F(ExpressionLibrary, FunctionsOfOneNumber) {
  struct Case {
    std::int16_t number;
    Argument argument;
    double result;
  } cases[] = {
      {13, 16.0, 4.0},          {13, std::int32_t{9}, 3.0}, {14, 1000.0, 3.0},  {15, 1.0, 0.0},
      {18, 0.0, 1.0},           {29, std::int32_t{-4}, 4.0}, {29, -2.5, 2.5},   {30, 2.1, 3.0},
      {30, -2.1, -2.0},         {31, 2.9, 2.0},             {31, -2.1, -3.0},  {32, 0.0, 90.0},
      {33, 1.0, 90.0},          {34, 1.0, 45.0},            {33, -0.5, -30.0}, {13, std::wstring(L"9"), 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DoubleOf(c.number, {c.argument}), c.result, 1e-12) << "expression " << c.number;
  }
  // A result of the wrong type would be NaN here too, but DoubleOf reports that separately.
  EXPECT_TRUE(std::isnan(DoubleOf(13, {-1.0}))) << "the library's answer outside the domain";
  // With the arguments swapped the answer would be -45, so this case fixes their order.
  EXPECT_NEAR(DoubleOf(59, {1.0, -1.0}), 135.0, 1e-12) << "y first, then x";
  EXPECT_NEAR(DoubleOf(59, {-1.0, 0.0}), -90.0, 1e-12);
}

// 48 rounds halves upward, as floor(x + 0.5) does: -2.5 gives floor(-2.0) = -2, while -2.51 gives
// floor(-2.01) = -3. 28 cuts toward zero instead, so -2.9 gives -2. 35 inverts the bits of the
// truncated number: 2.7 becomes 2, then -3.
TEST_F(ExpressionLibrary, IntegerPartRoundingAndBits) {
  struct Case {
    std::int16_t number;
    Argument argument;
    std::int32_t result;
  } cases[] = {
      {48, 2.5, 3},  {48, -2.5, -2}, {48, -2.6, -3}, {48, 2.4, 2},   {48, 2.49999, 2},
      {48, -0.5, 0}, {48, 0.5, 1},   {48, std::int32_t{7}, 7},      {48, -2.51, -3},
      {28, 2.9, 2},  {28, -2.9, -2}, {28, std::int32_t{-3}, -3},    {28, std::wstring(L"5"), 0},
      {35, std::int32_t{0}, -1},     {35, std::int32_t{5}, -6},     {35, 2.7, -3},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerOf(c.number, {c.argument}), c.result) << "expression " << c.number;
}

// The result is an integer only when no argument is a double; a text counts as the integer 0. The
// type does not depend on which argument wins: limiting -1 to 0 and 3.0 yields the lower bound 0,
// yet as a double, because the unused upper bound is one.
TEST_F(ExpressionLibrary, MinimumMaximumAndLimitTypeTheirResult) {
  struct Case {
    std::int16_t number;
    Arguments arguments;
    std::int32_t type;
    double result;
  } cases[] = {
      {40, {std::int32_t{1}, std::int32_t{2}}, kRunValueInteger, 1},
      {40, {std::int32_t{-1}, std::int32_t{-2}}, kRunValueInteger, -2},
      {40, {1.5, std::int32_t{2}}, kRunValueDouble, 1.5},
      {40, {std::int32_t{1}, 2.5}, kRunValueDouble, 1.0},
      {40, {std::int32_t{3}, 2.5}, kRunValueDouble, 2.5},
      {40, {std::wstring(L"a"), std::int32_t{3}}, kRunValueInteger, 0},
      {40, {std::wstring(L"a"), 3.5}, kRunValueDouble, 0.0},
      {41, {std::int32_t{1}, std::int32_t{2}}, kRunValueInteger, 2},
      {41, {1.5, std::int32_t{1}}, kRunValueDouble, 1.5},
      {41, {std::int32_t{1}, 0.5}, kRunValueDouble, 1.0},
      {41, {std::int32_t{-3}, std::wstring(L"b")}, kRunValueInteger, 0},
      {64, {std::int32_t{5}, std::int32_t{0}, std::int32_t{3}}, kRunValueInteger, 3},
      {64, {std::int32_t{-5}, std::int32_t{0}, std::int32_t{3}}, kRunValueInteger, 0},
      {64, {std::int32_t{2}, std::int32_t{0}, std::int32_t{3}}, kRunValueInteger, 2},
      {64, {2.5, std::int32_t{0}, std::int32_t{3}}, kRunValueDouble, 2.5},
      {64, {std::int32_t{-1}, std::int32_t{0}, 3.0}, kRunValueDouble, 0.0},
      {64, {std::int32_t{9}, 0.5, std::int32_t{3}}, kRunValueDouble, 3.0},
  };
  for (const Case& c : cases) {
    const RunValue value = Call(c.number, c.arguments);
    // The type decides which field of the value is compared below, so a wrong type ends the test
    // here instead of going on to read the other field.
    ASSERT_EQ(value.type, c.type) << "expression " << c.number << " case " << (&c - cases);
    if (c.type == kRunValueInteger) {
      // The expected result is stored as a double for both types; a double holds every 32-bit
      // integer exactly, so this comparison loses nothing.
      EXPECT_EQ(value.integer, c.result) << "expression " << c.number << " case " << (&c - cases);
    } else {
      EXPECT_EQ(value.real, c.result) << "expression " << c.number << " case " << (&c - cases);
    }
  }
}

TEST_F(ExpressionLibrary, DistanceAndAngleOfVectors) {
  EXPECT_EQ(IntegerOf(62, {std::int32_t{0}, std::int32_t{0}, std::int32_t{3}, std::int32_t{4}}), 5);
  EXPECT_EQ(IntegerOf(62, {std::int32_t{1}, std::int32_t{1}, std::int32_t{2}, std::int32_t{2}}), 1);  // 1.414
  // The 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(IntegerOf(62, {2.9, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}}), 2) << "integer arguments";
  // The angle grows counter-clockwise as seen with y pointing down: a dy of -10 is 90 degrees.
  // Results stay within a full turn, so (-10, 10) gives 225 and not -135, and the zero vector
  // gives 0.
  struct Case {
    std::int32_t dx, dy, angle;
  } cases[] = {
      {10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {10, -10, 45}, {-10, 10, 225}, {10, 10, 315}, {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerOf(63, {c.dx, c.dy}), c.angle) << c.dx << ", " << c.dy;
}

TEST_F(ExpressionLibrary, ColoursAndTheirParts) {
  // The first argument goes into the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16).
  EXPECT_EQ(IntegerOf(42, {std::int32_t{0x12}, std::int32_t{0x34}, std::int32_t{0x56}}), 0x563412);
  // Each part keeps only its low eight bits: 0x1FF becomes 0xFF, -1 becomes 0xFF and 256 becomes
  // 0.
  EXPECT_EQ(IntegerOf(42, {std::int32_t{0x1FF}, std::int32_t{-1}, std::int32_t{256}}), 0x00FFFF);
  EXPECT_EQ(IntegerOf(43, {std::int32_t{0x563412}}), 0x12);
  EXPECT_EQ(IntegerOf(44, {std::int32_t{0x563412}}), 0x34);
  // The byte above the three colour parts is left out, so the 0x7F does not show.
  EXPECT_EQ(IntegerOf(45, {std::int32_t{0x7F563412}}), 0x56);
  EXPECT_EQ(IntegerOf(45, {std::int32_t{-1}}), 0xFF);
}

TEST_F(ExpressionLibrary, RandomNumbersStepTheSeed) {
  // From seed 1000: 1000 * 31415 + 1 = 23257 (mod 65536), then 23328.
  header.randomSeed = 1000;
  // 100 * 23257 = 2325700, and dividing by 65536 leaves 35. As the seed stays below 65536, the
  // result stays below the argument.
  EXPECT_EQ(IntegerOf(1, {std::int32_t{100}}), 35);  // 100 * 23257 >> 16
  EXPECT_EQ(header.randomSeed, 23257);
  // From 1 to 6 there are 6 values, both ends included; 6 * 23328 = 139968, which shifted by 16
  // gives 2, and adding the minimum gives 3.
  EXPECT_EQ(IntegerOf(65, {std::int32_t{1}, std::int32_t{6}}), 3);  // 1 + 6 * 23328 >> 16
  EXPECT_EQ(header.randomSeed, 23328);
  // The two ranges differ at the top: 65 may return its maximum, while 1 stays below its argument.
  for (int i = 0; i < 200; ++i) {
    const std::int32_t die = IntegerOf(65, {std::int32_t{1}, std::int32_t{6}});
    ASSERT_GE(die, 1);
    ASSERT_LE(die, 6);
    const std::int32_t below = IntegerOf(1, {std::int32_t{6}});
    ASSERT_GE(below, 0);
    ASSERT_LT(below, 6);
  }
  EXPECT_EQ(IntegerOf(1, {std::int32_t{0}}), 0);
  // Equal ends leave a single value, so the answer is the same for any seed.
  EXPECT_EQ(IntegerOf(65, {std::int32_t{-3}, std::int32_t{-3}}), -3);
}

TEST_F(ExpressionLibrary, NumbersToTextsAndBack) {
  EXPECT_EQ(TextOfCall(4, {std::int32_t{42}}), L"42");
  EXPECT_EQ(TextOfCall(4, {std::int32_t{-7}}), L"-7");
  EXPECT_EQ(TextOfCall(4, {2.5}), L"2.5");
  EXPECT_EQ(TextOfCall(4, {0.1}), L"0.1");
  EXPECT_EQ(TextOfCall(4, {std::wstring(L"as it is")}), L"as it is");
  EXPECT_EQ(IntegerOf(5, {std::wstring(L"  42")}), 42);
  // The decimal point makes the result a double although the value is whole; "42" above stays an
  // integer.
  EXPECT_EQ(DoubleOf(5, {std::wstring(L"3.0")}), 3.0);
  EXPECT_EQ(IntegerOf(5, {std::int32_t{12}}), 0) << "a number is the empty text";
  EXPECT_EQ(TextOfCall(16, {std::int32_t{255}}), L"0xFF");
  // Negative numbers are written as their 32-bit pattern, without a minus sign.
  EXPECT_EQ(TextOfCall(16, {std::int32_t{-1}}), L"0xFFFFFFFF");
  EXPECT_EQ(TextOfCall(17, {std::int32_t{5}}), L"0b101");
  EXPECT_EQ(TextOfCall(17, {std::int32_t{0}}), L"0b0");
  EXPECT_EQ(TextOfCall(17, {std::int32_t{-1}}), L"0b" + std::wstring(32, L'1'));
  EXPECT_EQ(TextOfCall(17, {5.9}), L"0b101") << "truncated";
}

TEST_F(ExpressionLibrary, NumbersWithDigits) {
  struct Case {
    double value;
    std::int32_t digits, decimals;
    const wchar_t* text;
  } cases[] = {
      {3.14159, 3, -1, L"3.14"},  {1234.5678, 0, 2, L"1234.57"}, {0.5, 0, 3, L"0.500"}, {2.0, 4, -1, L"2"},
      {-0.126, 0, 2, L"-0.13"},   {1e70, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::wstring text = TextOfCall(58, {c.value, c.digits, c.decimals});
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.value;
    } else {
      // 1e70 written out has 71 digits, so the last seven are missing here. The digits after the
      // first seventeen are not zeros because the nearest double is not exactly 1e70.
      EXPECT_EQ(text, L"1000000000000000072531436381529235126158374409646521955518210155") << "cut at 64 units";
    }
  }
}

// 19 takes from the left, 20 from the right and 21 from a start counted from 0. Counts that are
// too large stop at the end of the text, and negative ones give nothing. A negative start for 21
// becomes 0 without shortening the count: -2 with 2 gives "He". The INT32_MAX cases matter because
// start plus count would overflow 32 bits.
TEST_F(ExpressionLibrary, PartsOfTexts) {
  const std::wstring hello = L"Hello";
  struct Case {
    std::int16_t number;
    Arguments arguments;
    const wchar_t* text;
  } cases[] = {
      {19, {hello, std::int32_t{2}}, L"He"},
      {19, {hello, std::int32_t{9}}, L"Hello"},
      {19, {hello, std::int32_t{0}}, L""},
      {19, {hello, std::int32_t{-3}}, L""},
      {20, {hello, std::int32_t{2}}, L"lo"},
      {20, {hello, std::int32_t{9}}, L"Hello"},
      {20, {hello, std::int32_t{0}}, L""},
      {20, {hello, std::int32_t{-1}}, L""},
      {21, {hello, std::int32_t{1}, std::int32_t{3}}, L"ell"},
      {21, {hello, std::int32_t{-2}, std::int32_t{2}}, L"He"},
      {21, {hello, std::int32_t{3}, std::int32_t{10}}, L"lo"},
      {21, {hello, std::int32_t{5}, std::int32_t{1}}, L""},
      {21, {hello, std::int32_t{9}, std::int32_t{1}}, L""},
      {21, {hello, std::int32_t{1}, std::int32_t{0}}, L""},
      {21, {hello, std::int32_t{1}, std::int32_t{INT32_MAX}}, L"ello"},
      {21, {hello, std::int32_t{INT32_MAX}, std::int32_t{INT32_MAX}}, L""},
      {19, {std::int32_t{12345}, std::int32_t{2}}, L""},
      {51, {std::wstring(L"MiXeD 12")}, L"mixed 12"},
      {52, {std::wstring(L"MiXeD 12")}, L"MIXED 12"},
      {47, {}, L"\r\n"},
      {61, {}, L""},
      {67, {}, L"Windows"},
  };
  for (const Case& c : cases) {
    // The constant texts take no arguments and so no parentheses.
    const RunValue value = c.arguments.empty() ? Expression(kSpecial, c.number) : Call(c.number, c.arguments);
    EXPECT_EQ(TextOf(value), c.text) << "expression " << c.number << " case " << (&c - cases);
  }
  EXPECT_EQ(IntegerOf(22, {hello}), 5);
  EXPECT_EQ(IntegerOf(22, {std::wstring()}), 0);
  // A number is not turned into its digits: it counts as the empty text, so the length is 0 and
  // not 3.
  EXPECT_EQ(IntegerOf(22, {std::int32_t{123}}), 0);
  for (const std::int16_t zero : {25, 26, 27, 60}) EXPECT_EQ(IntegerExpression(kSpecial, zero), 0) << zero;
}

// "bc" stands at 1 and 4. 53 returns the first match at or after the start, taking a negative
// start as 0. 54 returns the last match beginning at or before the start: 3 finds 1, 4 finds 4,
// and a negative start finds nothing. For 53, a start at the end of the text fails even for an
// empty search text, which otherwise matches at the start itself.
TEST_F(ExpressionLibrary, SearchesInTexts) {
  const std::wstring text = L"abcabc";
  struct Case {
    std::int16_t number;
    std::wstring wanted;
    std::int32_t start, found;
  } cases[] = {
      {53, L"bc", 0, 1},  {53, L"bc", 1, 1},   {53, L"bc", 2, 4},  {53, L"bc", 5, -1}, {53, L"bc", 6, -1},
      {53, L"bc", 99, -1}, {53, L"bc", -3, 1}, {53, L"x", 0, -1},  {53, L"", 2, 2},   {53, L"", 6, -1},
      {53, L"abcabcd", 0, -1},
      {54, L"bc", 6, 4},  {54, L"bc", 99, 4},  {54, L"bc", 3, 1},  {54, L"bc", 4, 4}, {54, L"bc", 0, -1},
      {54, L"ab", 0, 0},  {54, L"bc", -1, -1}, {54, L"x", 6, -1},  {54, L"", 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntegerOf(c.number, {text, c.wanted, c.start}), c.found)
        << "expression " << c.number << " from " << c.start << " case " << (&c - cases);
  }
}

TEST(CommandLineSwitches, ValuesBeforeTheSourceSwitches) {
  // The line mixes both switch signs, quoted arguments, a quoted value and two switches without a
  // space between them. The cut at /SF keeps the space before it.
  const std::wstring_view line = L"\"C:\\My Apps\\play.exe\" /W640 -h \"a b\" /Name\"x y\" -q/Z7 /SF \"C:\\src\" /Late";
  EXPECT_EQ(player::CommandLineBeforeSourceSwitches(line),
            L"\"C:\\My Apps\\play.exe\" /W640 -h \"a b\" /Name\"x y\" -q/Z7 ");
  EXPECT_EQ(player::CommandLineBeforeSourceSwitches(L"play.exe /X"), L"play.exe /X");
  // A name only has to match the beginning of a switch, in either case, and the rest is its value:
  // W6 leaves "40" of /W640. A value runs to the next space, so q gets "/Z7" while z is still
  // found inside it. The word "empty" marks a switch that is present without a value; an absent
  // one gives no text. Switch signs inside quotes, closed or not, do not count.
  struct Case {
    std::wstring_view line;
    std::wstring_view name;
    std::wstring_view value;
  } cases[] = {
      {line, L"w", L"640"},
      {line, L"W6", L"40"},
      {line, L"h", L"empty"},
      {line, L"NAME", L"x y"},
      {line, L"q", L"/Z7"},
      {line, L"z", L"7"},
      {line, L"late", L""},  // after the source switches
      {line, L"a", L""},  // inside quotes
      {line, L"", L"/W640"},
      {L"play.exe /W", L"w", L"empty"},
      {L"play.exe /W", L"wx", L""},
      {L"play.exe", L"", L""},
      {L"play.exe", L"p", L""},
      {L"\"C:\\a -x\\play.exe\" -y", L"x", L""},
      {L"\"C:\\a -x\\play.exe\" -y", L"y", L"empty"},
      {L"play.exe   \"first arg\" /B", L"", L"\"first arg\""},
      {L"play.exe /Q\"open", L"q", L"open"},
      {L"play.exe \"unclosed -k", L"k", L""},
      {L"", L"", L""},
      {L"\"", L"x", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player::CommandLineSwitchValue(c.line, c.name), c.value) << "case " << (&c - cases);
  }
}

TEST_F(ExpressionLibrary, CommandLineExpressionsGiveTexts) {
  // The program's own line: whatever it is, 38 gives a prefix of it and 39
  // of a name it lacks the empty text.
  const std::wstring line = TextOf(Expression(kSpecial, 38));
  // Searching backwards from position 0 can match only there, which makes this a test for a
  // prefix.
  EXPECT_EQ(std::wstring(GetCommandLineW()).rfind(line, 0), 0u);
  EXPECT_EQ(TextOfCall(39, {std::wstring(L"NoSuchSwitchAnywhere")}), L"");
}

TEST_F(ExpressionLibrary, PartsOfTheApplicationsPath) {
  // The options outlive this test, so the folder is saved here and put back at the end.
  const std::optional<std::wstring> extensionFolder = player::Options().extensionFolder;
  player::Options().extensionFolder = L"E:\\Ext";
  application.filePath = L"D:\\Play\\Games\\game.v2.exe";
  {
    const player::ScopedCurrentApplication current(&application);
    EXPECT_EQ(TextOf(Expression(kSpecial, 6)), L"D:");
    EXPECT_EQ(TextOf(Expression(kSpecial, 7)), L"\\Play\\Games\\");
    EXPECT_EQ(TextOf(Expression(kSpecial, 8)), L"D:\\Play\\Games\\");
    // Only the last extension is dropped.
    EXPECT_EQ(TextOf(Expression(kSpecial, 9)), L"game.v2");
    // The folder was set without a closing backslash; the expression adds it.
    EXPECT_EQ(TextOf(Expression(kSpecial, 56)), L"E:\\Ext\\");
  }
  {
    // The application object still has its path here, so the empty text shows that the path is
    // read through the current application.
    const player::ScopedCurrentApplication none(nullptr);
    EXPECT_EQ(TextOf(Expression(kSpecial, 6)), L"") << "no application";
  }
  player::Options().extensionFolder = extensionFolder;
  application.filePath = nullptr;
}

TEST_F(ExpressionLibrary, EmbeddedFilePathIsItsTemporaryCopyOrTheName) {
  HandleList_Init(&application.embeddedFiles);
  EmbeddedFile copied{};
  wcscpy(copied.name, L"Music.ogg");
  wchar_t path[] = L"C:\\Temp\\music.tmp";
  copied.temporaryCopy = path;
  EmbeddedFile plain{};
  wcscpy(plain.name, L"plain.txt");
  // The list stores the addresses of the two local entries, so both must outlive the lookups
  // below. The plain entry comes first, so finding the copied one requires going past it.
  HandleList_Append(&application.embeddedFiles, reinterpret_cast<Word>(&plain));
  HandleList_Append(&application.embeddedFiles, reinterpret_cast<Word>(&copied));
  // The name matches regardless of case.
  EXPECT_EQ(TextOfCall(57, {std::wstring(L"MUSIC.OGG")}), L"C:\\Temp\\music.tmp");
  EXPECT_EQ(TextOfCall(57, {std::wstring(L"plain.txt")}), L"plain.txt") << "no temporary copy";
  EXPECT_EQ(TextOfCall(57, {std::wstring(L"other.bin")}), L"other.bin");
  HandleList_Free(&application.embeddedFiles);
  // Without an application there is no list to search, and the name must still come back
  // unchanged.
  header.application = nullptr;
  EXPECT_EQ(TextOfCall(57, {std::wstring(L"other.bin")}), L"other.bin");
  header.application = &application;
}

}  // namespace
}  // namespace qvx::test
