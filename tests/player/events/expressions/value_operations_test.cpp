// RunValue operations on their own: conversions, the in-place arithmetic
// of value-changing actions, comparisons, and the growable arrays.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "events/expressions/pointer_vector.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "qvx/memory.h"

namespace qvx::player {
namespace {

// Checks the value helpers without any event state: each test builds RunValues or a PointerVector
// on the stack, calls the helpers and reads the result straight back. Conversions come first,
// because the later parts rely on the same type tags. The arithmetic tests then change one value
// in place through a chain of calls, so each expectation depends on the steps before it.
// Comparisons run from a table over the six codes and one code on either side, and the vector test
// follows growth, bounds and release.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ValueConversions, DoublesBecomeIntegersThroughOneRule) {
  struct Row {
    double real;
    std::int32_t expected;
  };
  // The fraction is dropped before the range matters: 2147483647.9 still becomes INT_MAX, while
  // 2147483648.0 is one past it and becomes INT_MIN although it is positive. NaN and the infinity
  // end there too. A bare C++ cast is undefined for such inputs, so the rule has to be kept
  // explicitly.
  const Row rows[] = {{2.9, 2},
                      {-2.9, -2},
                      {2147483647.9, INT_MAX},
                      {-2147483648.9, INT_MIN},
                      {2147483648.0, INT_MIN},
                      {-2147483649.0, INT_MIN},
                      {1e300, INT_MIN},
                      {-std::numeric_limits<double>::infinity(), INT_MIN},
                      {kNaN, INT_MIN}};
  for (const Row& row : rows) {
    EXPECT_EQ(TruncateToInteger(row.real), row.expected) << row.real;
    EXPECT_EQ(ValueAsInteger(DoubleValue(row.real)), row.expected) << row.real;
  }
}

TEST(ValueConversions, EachTypeAsEachForm) {
  const wchar_t text[] = L"7";
  // Text is not parsed as a number: "7" gives 0, not 7.
  EXPECT_EQ(ValueAsInteger(TextValue(text)), 0);
  EXPECT_EQ(ValueAsDouble(TextValue(text)), 0.0);
  EXPECT_EQ(ValueAsDouble(IntegerValue(-3)), -3.0);
  // Compares addresses, not characters: the value's own pointer comes back without a copy, so the
  // result lives only as long as the text does.
  EXPECT_EQ(ValueAsString(TextValue(text)), text);
  EXPECT_STREQ(ValueAsString(TextValue(nullptr)), L"");
  EXPECT_STREQ(ValueAsString(IntegerValue(5)), L"");
  EXPECT_EQ(ValueAsExtensionWord(IntegerValue(-1)), Word{-1});
  EXPECT_EQ(ValueAsExtensionWord(TextValue(text)), reinterpret_cast<Word>(text));
  // 1.5 is 1.1 in binary: 0x3F800000 for 1.0 plus the top fraction bit 0x00400000 makes
  // 0x3FC00000.
  EXPECT_EQ(ValueAsExtensionWord(DoubleValue(1.5)), Word{0x3FC00000}) << "1.5 as a 32-bit float";
}

// The value-changing actions: integers stay integers, a double makes a
// double, a string changes nothing.
TEST(InPlaceArithmetic, IntegersStayIntegersAndStringsStay) {
  const wchar_t text[] = L"s";
  RunValue value = IntegerValue(INT_MAX);
  // Signed overflow is undefined in C++, so the wrap from INT_MAX to INT_MIN must not rest on a
  // plain signed addition.
  AddInteger(value, 1);
  EXPECT_EQ(value.type, kRunValueInteger);
  EXPECT_EQ(value.integer, INT_MIN) << "wraps";
  SubtractInteger(value, 1);
  EXPECT_EQ(value.integer, INT_MAX);

  value = IntegerValue(3);
  // A double operand turns the integer 3 into the double 2.5, and it stays a double when integers
  // follow: 2.5 + 2 = 4.5, + 0.25 = 4.75, - 1 = 3.75. All of these are exact in binary, so plain
  // equality works.
  SubtractDouble(value, 0.5);
  EXPECT_EQ(value.type, kRunValueDouble);
  EXPECT_EQ(value.real, 2.5);
  AddInteger(value, 2);
  EXPECT_EQ(value.real, 4.5);
  AddValueTo(value, DoubleValue(0.25));
  EXPECT_EQ(value.real, 4.75);
  SubtractValueFrom(value, IntegerValue(1));
  EXPECT_EQ(value.real, 3.75);

  RunValue string = TextValue(text);
  AddValueTo(string, IntegerValue(1));
  SubtractValueFrom(string, DoubleValue(1));
  AddDouble(string, 1.0);
  SubtractInteger(string, 1);
  EXPECT_EQ(string.type, kRunValueText);
  EXPECT_EQ(string.text, text);
  RunValue integer = IntegerValue(5);
  AddValueTo(integer, TextValue(text));
  SubtractValueFrom(integer, TextValue(text));
  EXPECT_EQ(integer.type, kRunValueInteger);
  EXPECT_EQ(integer.integer, 5);
}

TEST(InPlaceArithmetic, NegationFlipsADoublesSign) {
  RunValue zero = DoubleValue(0.0);
  // -0.0 compares equal to 0.0, so only the sign bit tells them apart. Subtracting from zero would
  // give +0.0 and fail here.
  NegateValue(zero);
  EXPECT_TRUE(std::signbit(zero.real));
  RunValue smallest = IntegerValue(INT_MIN);
  // INT_MIN has no positive counterpart in 32 bits, so its negation wraps back to itself.
  NegateValue(smallest);
  EXPECT_EQ(smallest.integer, INT_MIN);
}

TEST(ValueComparisons, ByTypeAndCode) {
  const wchar_t ten[] = L"10";
  struct Row {
    const char* what;
    RunValue left;
    RunValue right;
    // Equal, different, less or equal, less, greater or equal, greater.
    bool holds[6];
  };
  // A string against a number fails all six codes, even "different", whereas a NaN does satisfy
  // "different". One code can therefore not be computed as the negation of another. 0xFFFF sorts
  // above "a"; read as a signed 16-bit unit it would be -1 and sort below.
  const Row rows[] = {
      {"integers", IntegerValue(-1), IntegerValue(0), {false, true, true, true, false, false}},
      {"equal integers", IntegerValue(4), IntegerValue(4), {true, false, true, false, true, false}},
      {"integer and double", IntegerValue(3), DoubleValue(3.0), {true, false, true, false, true, false}},
      {"double and integer", DoubleValue(3.5), IntegerValue(3), {false, true, false, false, true, true}},
      {"a NaN", DoubleValue(kNaN), DoubleValue(1.0), {false, true, false, false, false, false}},
      {"a NaN and an integer", IntegerValue(1), DoubleValue(kNaN), {false, true, false, false, false, false}},
      {"a string and a number", TextValue(ten), IntegerValue(10), {false, false, false, false, false, false}},
      {"a number and a string", DoubleValue(10), TextValue(ten), {false, false, false, false, false, false}},
      {"abc and abd", TextValue(L"abc"), TextValue(L"abd"), {false, true, true, true, false, false}},
      {"ab and abc", TextValue(L"ab"), TextValue(L"abc"), {false, true, true, true, false, false}},
      {"equal strings", TextValue(L"same"), TextValue(L"same"), {true, false, true, false, true, false}},
      {"units compared unsigned", TextValue(L"\xFFFF"), TextValue(L"a"), {false, true, false, false, true, true}},
      {"a null string is empty", TextValue(nullptr), TextValue(L""), {true, false, true, false, true, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (std::int32_t code = -1; code <= 6; ++code) {
      // The range check comes first so that codes -1 and 6 never index holds; both must answer
      // false.
      const bool expected = code >= 0 && code <= 5 && row.holds[code];
      EXPECT_EQ(CompareValues(row.left, row.right, code), expected) << code;
      EXPECT_EQ(CompareValuesByCode(row.left, row.right, code), expected) << code;
    }
  }
  // Comparing by the sign of a difference would fail here: INT_MIN - INT_MAX wraps to 1.
  EXPECT_TRUE(CompareIntegers(INT_MIN, INT_MAX, kCompareLess));
  EXPECT_FALSE(CompareIntegers(1, 1, 6));
  // Integers compared alone answer as integer values do, every code.
  const std::int32_t integers[] = {INT_MIN, -1, 0, 1, 5, INT_MAX};
  for (const std::int32_t left : integers) {
    for (const std::int32_t right : integers) {
      for (std::int32_t code = -1; code <= 6; ++code) {
        EXPECT_EQ(CompareIntegers(left, right, code), CompareValues(IntegerValue(left), IntegerValue(right), code))
            << left << " " << right << " " << code;
      }
    }
  }
}

TEST(PointerVector, GrowsByTenSlots) {
  PointerVector vector{};
  EXPECT_EQ(PointerVectorGet(vector, 0), nullptr);
  int items[25];
  for (int i = 0; i < 25; ++i) {
    ASSERT_TRUE(PointerVectorPush(vector, &items[i]));
    // Capacity rises only when a push finds the slots full: item 9 still fits in 10, item 10 makes
    // it 20, and item 24 leaves it at 30.
    EXPECT_EQ(vector.capacity, (i / 10 + 1) * 10) << i;
  }
  EXPECT_EQ(vector.count, 25);
  EXPECT_EQ(PointerVectorGet(vector, 24), &items[24]);
  // The bound is the count, not the capacity: slot 25 is allocated but was never pushed.
  EXPECT_EQ(PointerVectorGet(vector, 25), nullptr);
  EXPECT_EQ(PointerVectorGet(vector, -1), nullptr);
  FreePointerVector(vector);
  EXPECT_EQ(vector.items, nullptr);
  EXPECT_EQ(vector.count, 0);
}

}  // namespace
}  // namespace qvx::player
