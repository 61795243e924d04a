#include "events/dispatch/parameter_services.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "player/events/dispatch/dispatch_fixture.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;
using tools::WordParameter;

std::vector<Word>& Read() {
  static std::vector<Word> words;
  return words;
}

Word QVX_STDCALL OneAndAHalf(ObjectHeader* object, Word) {
  object->state |= kStateFloatResult;
  return Bits(1.5f);
}
Word QVX_STDCALL NarrowText(ObjectHeader* object, Word) {
  object->state |= kStateTextResult;
  static const char text[] = "caf\xE9";
  return reinterpret_cast<Word>(text);
}
// (a, b): a as an integer plus b asked for as a float and truncated.
Word QVX_STDCALL SumOfArguments(ObjectHeader* object, Word) {
  const Word a = player::GetFirstExpressionParameter(object, player::kWantInteger, 0);
  const Word b = player::GetNextExpressionParameter(object, player::kWantFloat, 0);
  return a + static_cast<Word>(static_cast<std::int32_t>(std::bit_cast<float>(static_cast<std::uint32_t>(b))));
}
// Reads its parameters through slot 17 with the wanted types 2, 0, 0, -1.
Word QVX_STDCALL ReadsParameters(ObjectHeader* object, Word, Word) {
  for (const std::int32_t wanted : {2, 0, 0, -1}) {
    Read().push_back(player::GetActionParameter(object, static_cast<Word>(wanted), 0));
  }
  return 0;
}
Word QVX_STDCALL ReadsExpressions(ObjectHeader* object, Word, Word) {
  Read().push_back(player::GetExpressionParameter(object));
  Read().push_back(player::GetExpressionParameter(object));
  return 0;
}
Word QVX_STDCALL KeepsFirst(ObjectHeader* object, Word p1, Word) {
  Read().push_back(p1);
  Read().push_back(player::GetComparisonValue(object, 0, 0));
  return p1;
}
Word QVX_STDCALL ReturnsNarrowB(ObjectHeader*, Word, Word) { return reinterpret_cast<Word>("b"); }
// As if an event it raised had compared "a": the kept string is replaced.
Word QVX_STDCALL ReplacesKeptText(ObjectHeader* object, Word, Word) {
  object->runHeader->state->events.comparedValues[0] = player::TextValue(L"a");
  return reinterpret_cast<Word>("b");
}

class ParameterServices : public DispatchFixture {
 protected:
  ParameterServices() {
    Read().clear();
    info = AddInfo(kTestExtensionKind);
    AddInstance(info, 1);
    Infos().actions = actions_.data();
    Infos().actionCount = 3;
    Infos().conditions = conditions_.data();
    Infos().conditionCount = 3;
    Infos().expressions = expressions_.data();
    Infos().expressionCount = 3;
    Events().actionsRunning = 1;
    NextActionRun();
  }
  ~ParameterServices() override { player::FreeTemporaryPool(Events()); }

  RunValue Evaluate(const Tokens& tokens) {
    const std::vector<std::byte> stream = StreamOf(tokens, info);
    return player::EvaluateTokens(header, stream.data(), stream.data() + stream.size());
  }
  void RunAction(std::int16_t number, std::vector<tools::ParameterSpec> parameters) {
    std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, number, std::move(parameters)), info);
    player::DispatchAction(header, record.data());
  }

  std::int16_t info = 0;
  std::array<ActionRoutine, 3> actions_{ReadsParameters, ReadsExpressions, KeepsFirst};
  std::array<ConditionRoutine, 3> conditions_{KeepsFirst, ReturnsNarrowB, ReplacesKeptText};
  std::array<ExpressionRoutine, 3> expressions_{OneAndAHalf, NarrowText, SumOfArguments};
};

// Bit 14: the float's bits widened; bit 15: a string, converted from the
// code page for an extension of 8-bit strings; the bits are put back.
TEST_F(ParameterServices, ExpressionResultsFollowTheStateBits) {
  Object(1).state = kStateTextResult;
  const RunValue real = Evaluate(Tokens().Object(kTestExtensionKind, 80, 0));
  EXPECT_EQ(real.type, kRunValueDouble);
  EXPECT_EQ(real.real, 1.5);
  EXPECT_EQ(Object(1).state, kStateTextResult) << "restored";
  Slot().wideStrings = 0;
  const RunValue text = Evaluate(Tokens().Object(kTestExtensionKind, 81, 0));
  ASSERT_EQ(text.type, kRunValueText);
  EXPECT_EQ(std::wstring(text.text), L"caf\u00E9");
}

// Arguments follow the expression's token: the first over its 10 bytes,
// the next over the separator; the evaluator goes on after the closing
// token: (3 + 4, 2.5) * 2 = (7 + 2) * 2.
TEST_F(ParameterServices, ExpressionArgumentsAreReadInTurn) {
  const RunValue value = Evaluate(Tokens()
                                      .Object(kTestExtensionKind, 82, 0)
                                      .Integer(3)
                                      .Operator(player::kOperatorAdd)
                                      .Integer(4)
                                      .Separator()
                                      .Double(2.5)
                                      .Close()
                                      .Operator(player::kOperatorMultiply)
                                      .Integer(2));
  EXPECT_EQ(value.type, kRunValueInteger);
  EXPECT_EQ(value.integer, 18);
}

// Tokens that reach no routine give integer 0: a null entry, a number past
// the table, a token whose list has no object, a kind out of range.
TEST_F(ParameterServices, ExpressionsWithNoRoutineGiveZero) {
  expressions_[0] = nullptr;
  for (const Tokens& tokens : {Tokens().Object(kTestExtensionKind, 80, 0), Tokens().Object(kTestExtensionKind, 83, 0),
                               Tokens().Raw(player::EventCode(80, 200), {0, 0, 0, 0}),
                               Tokens().Raw(player::EventCode(1, 1))}) {
    const RunValue value = Evaluate(Tokens(tokens).Operator(player::kOperatorAdd).Integer(0));
    EXPECT_EQ(value.type, kRunValueInteger);
    EXPECT_EQ(value.integer, 0);
  }
  Info(info).firstInstance = player::kNoInstance;
  NextActionRun();
  expressions_[0] = OneAndAHalf;
  EXPECT_EQ(Evaluate(Tokens().Object(kTestExtensionKind, 80, 0)).type, kRunValueInteger);
}

// Slot 17 reads the parameters in turn from the first: wanted 2 on an
// integer expression gives its float, wanted 0 on 2.75 gives 2 (through a
// 32-bit float); a code that reports no type (2) is handed over as it is
// whatever is wanted, not read as a float's bits; past the last
// parameter 0.
TEST_F(ParameterServices, ActionParametersConvertToTheWantedType) {
  RunAction(80, {ExpressionParameter(22, Tokens(L"3")), ExpressionParameter(22, Tokens(L"2.75")),
                 WordParameter(2, 7)});
  EXPECT_EQ(Read(), (std::vector<Word>{Bits(3.0f), 2, 7, 0}));
}

// Slot 28 reads an expression parameter at the cursor as an integer.
TEST_F(ParameterServices, ExpressionParametersAreIntegers) {
  RunAction(81, {ExpressionParameter(22, Tokens(L"2.75")), ExpressionParameter(22, Tokens(L"-4")),
                 WordParameter(2, 0)});
  EXPECT_EQ(Read(), (std::vector<Word>{2, static_cast<Word>(-4)}));
}

// A value comparison (code 42) hands over its value and keeps it for slot
// 19 as a float.
TEST_F(ParameterServices, ComparedValuesAreKeptForSlot19) {
  std::vector<std::byte> record =
      RecordOf(Record(kTestExtensionKind, -81, {tools::ValueComparisonParameter(12, player::kCompareEqual)}), info);
  EXPECT_TRUE(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(&Object(1))));
  EXPECT_EQ(Read(), (std::vector<Word>{12, Bits(12.0f)}));
  Events().comparedValues[0] = player::TextValue(L"x");
  EXPECT_EQ(player::GetComparisonValue(&Object(1), 0, 0), Bits(0.0f));
}

// An extension of 8-bit strings gets a string parameter in its code page
// and compares its 8-bit result with the kept string byte by byte.
TEST_F(ParameterServices, EightBitExtensionsGetAndCompareEightBitStrings) {
  Slot().wideStrings = 0;
  RunAction(82, {tools::StringParameter(L"caf\u00E9")});
  ASSERT_EQ(Read().size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(Read()[0]), "caf\xE9");
  struct Row {
    std::int16_t code;
    const wchar_t* kept;
    bool result;
  };
  const Row rows[] = {{player::kCompareEqual, L"\"b\"", true},
                      {player::kCompareGreater, L"\"a\"", true},
                      {player::kCompareLess, L"\"a\"", false},
                      {player::kCompareLess, L"\"\u00E9\"", true},  // unsigned bytes: 0xE9 above 'b'
                      {9, L"\"b\"", false}};
  for (const Row& row : rows) {
    std::vector<std::byte> record =
        RecordOf(Record(kTestExtensionKind, -82, {tools::ComparisonParameter(46, row.code, Tokens(row.kept))}), info);
    EXPECT_EQ(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(&Object(1))), row.result)
        << row.code;
  }
  // The result is compared with the kept string as it stands after the
  // routine: "b" against "a", not against the "b" it was handed.
  std::vector<std::byte> replaced = RecordOf(
      Record(kTestExtensionKind, -83, {tools::ComparisonParameter(46, player::kCompareGreater, Tokens(L"\"b\""))}), info);
  EXPECT_TRUE(player::DispatchTriggerCondition(header, replaced.data(), reinterpret_cast<Word>(&Object(1))));
}

}  // namespace
}  // namespace qvx::test
