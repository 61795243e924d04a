// The evaluator over written token streams: binding by operator codes,
// the unary minus and parentheses, the constants, its levels, and
// evaluations inside evaluations.
#include "events/expressions/expression_evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <string>
#include <variant>

#include "events/expressions/temporary_strings.h"
#include "player/events/events_fixture.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using tools::Tokens;
using Expected = std::variant<std::int32_t, double, std::wstring>;

class Evaluator : public ::testing::Test, public test::EventStateFixture {
 protected:
  void ExpectValue(const RunValue& value, const Expected& expected) {
    if (const auto* integer = std::get_if<std::int32_t>(&expected)) {
      EXPECT_EQ(value.type, kRunValueInteger);
      EXPECT_EQ(value.integer, *integer);
    } else if (const auto* real = std::get_if<double>(&expected)) {
      ASSERT_EQ(value.type, kRunValueDouble);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value.real), std::bit_cast<std::uint64_t>(*real)) << value.real;
    } else {
      ASSERT_EQ(value.type, kRunValueText);
      EXPECT_EQ(std::wstring(value.text), std::get<std::wstring>(expected));
    }
  }
};

// Operators bind by their codes: the greater binds tighter, equal ones to
// the left; so a * b / c is a * (b / c) and a + b and c is a + (b and c).
TEST_F(Evaluator, ExpressionsAsTheOperatorCodesBindThem) {
  struct Row {
    const wchar_t* text;
    Expected expected;
  };
  const Row rows[] = {
      {L"1 + 2 * 3", 7},
      {L"(1 + 2) * 3", 9},
      {L"2 * 3 + 1", 7},
      {L"7 * 8 / 3", 14},
      {L"8 / 3 * 7", 14},
      {L"(7 * 8) / 3", 18},
      {L"10 - 3 - 2", 5},
      {L"10 - 3 + 2", 9},
      {L"10 + 3 - 2", 11},
      {L"1 + 6 and 3", 3},
      {L"1 xor 3 or 4", 6},
      {L"1 or 3 xor 4", 7},
      {L"2 ^ 3 ^ 2", 64.0},
      {L"7 mod -3", 1},
      {L"-7 mod 3", -1},
      {L"5 mod 0", 0},
      {L"5.5 mod 0", 0.0},
      {L"7 / 0", 0},
      {L"7.0 / 0", 0.0},
      {L"7.5 mod 2", 1.5},
      {L"3 + 0.5", 3.5},
      {L"0.5 + 3", 3.5},
      {L"3 * 0.5", 1.5},
      {L"2 ^ 10", 1024.0},
      {L"2.9 and 3", 2},
      {L"-2.9 or 0", -2},
      {L"5.7 and \"x\"", 5},
      {L"\"x\" and 5", std::wstring(L"x")},
      {L"\"abc\" + \"def\"", std::wstring(L"abcdef")},
      {L"\"ab\" + 1", std::wstring(L"ab")},
      {L"1 + \"ab\"", 1},
      {L"1.5 - \"ab\"", 1.5},
      {L"\"ab\" ^ 2", 0.0},
      {L"-(2.0)", -2.0},
      {L"-(0.0)", -0.0},
      {L"--5", 5},
      {L"1 - -1", 2},
      {L"-\"ab\"", std::wstring(L"ab")},
      {L"2147483647 + 1", INT_MIN},
      {L"65536 * 65536", 0},
      {L"(((4)))", 4},
      {L"\"\"", std::wstring()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
    ExpectValue(Evaluate(Tokens(row.text)), row.expected);
    EXPECT_EQ(events().level, 0) << "the level as found";
  }
}

// The one quotient and remainder the processor traps on are given as they wrap.
TEST_F(Evaluator, TheSmallestIntegerDividedByMinusOne) {
  ExpectValue(Evaluate(Tokens().Integer(INT_MIN).Operator(kOperatorDivide).Integer(-1)), INT_MIN);
  ExpectValue(Evaluate(Tokens().Integer(INT_MIN).Operator(kOperatorModulo).Integer(-1)), 0);
  ExpectValue(Evaluate(Tokens().UnaryMinus().Integer(INT_MIN)), INT_MIN);
}

// Tokens no routine answers yet give integer 0, constants too short for
// their data too, and a string without its end the empty string.
TEST_F(Evaluator, WhatNoRoutineAnswersGivesZero) {
  ExpectValue(Evaluate(Tokens().Integer(1).Operator(kOperatorAdd).Object(2, 80, 3)), 1);
  ExpectValue(Evaluate(Tokens().System(-1, 68).Operator(kOperatorAdd).Integer(2)), 2);
  ExpectValue(Evaluate(Tokens().Raw(kTokenIntegerConstant)), 0);
  ExpectValue(Evaluate(Tokens().Raw(kTokenDoubleConstant, {0, 0, 0, 0})), 0);
  ExpectValue(Evaluate(Tokens().Raw(kTokenStringConstant, {'a', 0, 'b', 0})), std::wstring());
  ExpectValue(Evaluate(Tokens()), 0);
}

// A string constant is the event data's own, not a copy.
TEST_F(Evaluator, AStringConstantPointsIntoTheEvents) {
  const test::Bytes stream = Tokens(L"\"abc\"").Encode(tools::StringWidth::Wide);
  const auto* at = reinterpret_cast<const std::byte*>(stream.data());
  const RunValue value = EvaluateTokens(header, at, at + stream.size());
  EXPECT_EQ(reinterpret_cast<const std::byte*>(value.text), at + kTokenHeaderSize);
  EXPECT_EQ(events().temporaryCount, 0);
}

// A stream whose parenthesis is not closed stops at its end token, and
// the token pointer never leaves the stream.
TEST_F(Evaluator, AnUnclosedParenthesisStopsAtTheEnd) {
  ExpectValue(Evaluate(Tokens().Open().Integer(1).Operator(kOperatorAdd).Integer(2)), 3);
  ExpectValue(Evaluate(Tokens().Integer(2).Operator(kOperatorMultiply).Open().Open().Integer(3)), 6);
  ExpectValue(Evaluate(Tokens().Integer(4).Operator(kOperatorAdd)), 4);
  ExpectValue(Evaluate(Tokens().UnaryMinus()), 0);
}

// 254 parentheses around a constant use the last level; one more would
// need a level beyond, and the whole expression gives integer 0 without
// touching anything past the levels.
TEST_F(Evaluator, LevelsRunOutAt256) {
  auto nested = [](int depth, std::int32_t inner) {
    Tokens tokens;
    tokens.Integer(1).Operator(kOperatorMultiply);
    for (int i = 0; i < depth; ++i) tokens.Open();
    tokens.Integer(inner);
    for (int i = 0; i < depth; ++i) tokens.Close();
    return tokens.Operator(kOperatorAdd).Integer(1);
  };
  ExpectValue(Evaluate(nested(253, 7)), 8);
  EXPECT_EQ(events().level, 0);
  ExpectValue(Evaluate(nested(254, 7)), 0);
  EXPECT_EQ(events().level, 0);
  EXPECT_EQ(events().levelsExhausted, 0);
  EXPECT_EQ(events().temporaryStrings, nullptr) << "nothing past the levels was written";
  EXPECT_EQ(events().temporaryCount, 0);
  ExpectValue(Evaluate(Tokens(L"2 + 3")), 5);  // the next expression as usual
}

// An evaluation started inside another (an operand routine raising an
// event whose conditions read their parameters) leaves the outer one's
// stream, position and level as it found them.
TEST_F(Evaluator, AnEvaluationInsideAnotherLeavesItAsFound) {
  const test::Bytes outer = Tokens(L"10 - 4").Encode(tools::StringWidth::Wide);
  const auto* at = reinterpret_cast<const std::byte*>(outer.data());
  EventState& state = events();
  state.token = at + 10;
  state.tokenEnd = at + outer.size();
  state.level = 5;
  state.streamLevel = 3;
  state.values[5] = RunValue{kRunValueInteger, 0, {99}};
  state.pendingOperators[4] = kOperatorSubtract;  // the operator before the operand at level 5
  const test::Bytes inner = Tokens(L"(1 + 2) * 3").Encode(tools::StringWidth::Wide);
  const auto* innerAt = reinterpret_cast<const std::byte*>(inner.data());
  const RunValue value = EvaluateTokens(header, innerAt, innerAt + inner.size());
  EXPECT_EQ(value.integer, 9);
  EXPECT_EQ(state.token, at + 10);
  EXPECT_EQ(state.tokenEnd, at + outer.size());
  EXPECT_EQ(state.level, 5);
  EXPECT_EQ(state.streamLevel, 3);
  EXPECT_EQ(state.values[5].integer, 99);
  EXPECT_EQ(state.pendingOperators[4], kOperatorSubtract);
  // And the outer stream goes on from there.
  state.level = 0;
  state.streamLevel = 0;
  state.token = at;
  EXPECT_EQ(EvaluateExpression(header).integer, 6);
  EXPECT_EQ(state.token, at + outer.size() - kTokenHeaderSize) << "left on the end token";
}

TEST_F(Evaluator, ParametersAndComparisons) {
  const test::Bytes text =
      tools::EncodeParameter(tools::ExpressionParameter(45, Tokens(L"\"ab\" + \"c\"")), tools::StringWidth::Wide);
  const test::Bytes number = tools::EncodeParameter(tools::ExpressionParameter(22, Tokens(L"5")), tools::StringWidth::Wide);
  EXPECT_STREQ(EvaluateParameterString(header, reinterpret_cast<const std::byte*>(text.data())), L"abc");
  EXPECT_STREQ(EvaluateParameterString(header, reinterpret_cast<const std::byte*>(number.data())), L"");
  EXPECT_EQ(EvaluateParameterExpression(header, reinterpret_cast<const std::byte*>(number.data())).integer, 5);

  const test::Bytes condition = tools::EncodeRecord(
      tools::Record(2, -81, {tools::ComparisonParameter(23, 5, Tokens(L"2 + 3"))}), tools::StringWidth::Wide);
  const auto* record = reinterpret_cast<const std::byte*>(condition.data());
  EXPECT_TRUE(CompareWithParameterExpression(header, record, 6)) << "6 > 5";
  EXPECT_FALSE(CompareWithParameterExpression(header, record, 5));
}

// Strings made by the operators are the cycle's: all of them are freed.
TEST_F(Evaluator, StringsMadeByOperatorsAreFreedWithTheCycle) {
  const Tokens concatenation(L"\"a\" + \"b\" + \"c\"");
  Evaluate(concatenation);  // the stream's own buffer
  FreeTemporaryPool(events());
  const int before = test::BusyHeapBlocks();
  for (int i = 0; i < 100; ++i) ExpectValue(Evaluate(concatenation), std::wstring(L"abc"));
  EXPECT_EQ(events().temporaryCount, 200);
  FreeTemporaryStrings(events());
  EXPECT_EQ(events().temporaryCount, 0);
  EXPECT_EQ(test::BusyHeapBlocks(), before + 1) << "only the pool's array stays";
  FreeTemporaryPool(events());
  EXPECT_EQ(test::BusyHeapBlocks(), before);
}

}  // namespace
}  // namespace qvx::player
