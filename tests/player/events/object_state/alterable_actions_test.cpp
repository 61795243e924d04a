// The alterable values, flags and strings of objects as the common actions
// change them: the growth of the values past their count, the constants
// taken without evaluation, the values spread over the selection, the
// flag bits and the texts values keep of their own.
#include <gtest/gtest.h>

#include <cwchar>
#include <limits>

#include "events/common/common_records.h"
#include "events/dispatch/dispatchers.h"
#include "events/expressions/temporary_strings.h"
#include "events/object_state/alterable_actions.h"
#include "objects/object_sprites.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::Tokens;
using tools::WordParameter;

// Runs the alterable value, flag and string actions through the real dispatcher and reads the
// outcome from the object's own value block. A test builds a record from parameters, RunAll
// dispatches it for as many passes as the action asks for, and the test then looks at the values,
// flags, strings or the record itself. The state lasts through a test, so later steps often build
// on what earlier ones stored. LoneConstant is the exception, called directly on a record's first
// parameter.
constexpr std::int16_t kIndexExpression = 53;

class AlterableActions : public CommonFixture {
 protected:
  // Each test starts with one object, number 4, that has a value block. Objects a test adds have
  // none until it calls CreateObjectValues itself.
  AlterableActions() {
    info_ = AddInfo(kActive);
    object_ = &AddActive(info_, 4);
    player::CreateObjectValues(object_, nullptr);
    Events().actionsRunning = 1;
  }
  // Covers numbers 4 to 7 only; a test that gives values to an object under another number must
  // free them itself.
  ~AlterableActions() override {
    for (std::int16_t number : {4, 5, 6, 7}) player::FreeObjectValues(&Object(number));
  }
  // The action over every selected object, a pass each from pass 0, as
  // evaluation runs it; the record.
  std::vector<std::byte>& RunAll(const tools::RecordSpec& spec) {
    // The record is returned by reference because an action may write into it: the spread action
    // leaves its running value there.
    std::vector<std::byte>& record = RecordOf(spec, info_);
    ++Events().actionRunCounter;
    Events().passCounter = 0;
    // Set to 1 only to enter the loop. It is cleared before each dispatch, so a further pass
    // happens only if the action asks for one, and the limit of 8 stops an action that keeps
    // asking.
    Events().repeatRequest = 1;
    for (int pass = 0; pass < 8 && Events().repeatRequest; ++pass) {
      if (pass) ++Events().passCounter;
      Events().repeatRequest = 0;
      player::DispatchAction(header, record.data());
    }
    return record;
  }
  void Value(std::int16_t number, std::int32_t index, const Tokens& value) {
    RunAll(Record(kActive, number, {WordParameter(kIndexConstant, index), ExpressionParameter(22, value)}));
  }
  // Neither the value block nor the index is checked: the object must have values and the index
  // must lie below valueCount, so tests assert the count before reading a grown slot.
  static RunValue& At(ObjectHeader& object, std::int32_t index) { return ValuesOf(&object)->values[index]; }

  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
};

// The new count is the index plus ten, 30 + 10 = 40, not the old count plus ten. The 77 in the
// last old slot shows that growth keeps existing values, and the untouched new slots must read as
// integer 0.
TEST_F(AlterableActions, ASetPastTheCountGrowsTheValuesToTheIndexAndTen) {
  ASSERT_EQ(ValuesOf(object_)->valueCount, 26);
  At(*object_, 25).integer = 77;
  Value(31, 30, Tokens(L"5"));
  ASSERT_EQ(ValuesOf(object_)->valueCount, 40);
  EXPECT_EQ(At(*object_, 30).type, kRunValueInteger);
  EXPECT_EQ(At(*object_, 30).integer, 5);
  EXPECT_EQ(At(*object_, 25).integer, 77);
  for (std::int32_t i = 26; i < 40; ++i) {
    if (i == 30) continue;
    EXPECT_EQ(At(*object_, i).type, kRunValueInteger) << i;
    EXPECT_EQ(At(*object_, i).integer, 0) << i;
  }
  // Within the count nothing grows.
  Value(31, 39, Tokens(L"1"));
  EXPECT_EQ(ValuesOf(object_)->valueCount, 40);
}

TEST_F(AlterableActions, IndexesThatCannotBeGrownToChangeNothing) {
  struct Case {
    // 2147483638 + 10 is one more than a 32-bit integer holds, so the new count itself would
    // overflow. The string "7" differs from the others: it is a usable index 0, so the 9 is stored
    // there without growth.
    const wchar_t* index;
  } cases[] = {{L"-1"}, {L"2147483647"}, {L"2147483638"}, {L"\"7\""}};
  for (const Case& c : cases) {
    RunAll(Record(kActive, 31, {ExpressionParameter(kIndexExpression, Tokens(c.index)), ExpressionParameter(22, Tokens(L"9"))}));
    EXPECT_EQ(ValuesOf(object_)->valueCount, 26) << c.index;
  }
  // A string index counts as 0.
  EXPECT_EQ(At(*object_, 0).integer, 9);
  // An expression index within reach grows as a constant one does.
  RunAll(Record(kActive, 31, {ExpressionParameter(kIndexExpression, Tokens(L"10 * 10")), ExpressionParameter(22, Tokens(L"3"))}));
  EXPECT_EQ(ValuesOf(object_)->valueCount, 110);
  EXPECT_EQ(At(*object_, 100).integer, 3);
}

// The rows share slot 2 and are not reset, so their order matters: 10, 15, -5, -4.5, -5.5, then a
// set to 2.25, a set to 3, no change for "x", and 3 - 4.5 = -1.5. Once a double, the slot stays
// one until action 31 replaces it, which can make it an integer again.
TEST_F(AlterableActions, AddAndSubtractKeepIntegersAndTakeDoubles) {
  struct Case {
    std::int16_t number;
    const wchar_t* value;
    std::int32_t type;
    double expected;
  } cases[] = {
      {31, L"10", kRunValueInteger, 10},  {32, L"5", kRunValueInteger, 15},    {33, L"20", kRunValueInteger, -5},
      {32, L"0.5", kRunValueDouble, -4.5}, {33, L"1", kRunValueDouble, -5.5},  {31, L"2.25", kRunValueDouble, 2.25},
      {31, L"1 + 2", kRunValueInteger, 3}, {32, L"\"x\"", kRunValueInteger, 3}, {33, L"7 - 2.5", kRunValueDouble, -1.5},
  };
  for (const Case& c : cases) {
    Value(c.number, 2, Tokens(c.value));
    const RunValue& value = At(*object_, 2);
    ASSERT_EQ(value.type, c.type) << c.number << " " << c.value;
    EXPECT_EQ(value.type == kRunValueDouble ? value.real : value.integer, c.expected) << c.number << " " << c.value;
  }
}

TEST_F(AlterableActions, AValueKeepsItsOwnCopyOfAText) {
  Value(31, 1, Tokens(L"\"ab\" + \"cd\""));
  ASSERT_EQ(At(*object_, 1).type, kRunValueText);
  // The sum lived in the per-cycle pool, which is emptied.
  player::FreeTemporaryStrings(Events());
  EXPECT_STREQ(At(*object_, 1).text, L"abcd");
  // A number in its place gives the text back; adding to a text changes nothing.
  Value(31, 1, Tokens(L"\"xy\""));
  // Has to run while the slot still holds "xy"; after the next set it would be ordinary integer
  // addition.
  Value(32, 1, Tokens(L"3"));
  EXPECT_STREQ(At(*object_, 1).text, L"xy");
  Value(31, 1, Tokens(L"4"));
  EXPECT_EQ(At(*object_, 1).type, kRunValueInteger);
  EXPECT_EQ(At(*object_, 1).integer, 4);
}

TEST_F(AlterableActions, ALoneConstantIsTakenAsItStands) {
  struct Case {
    Tokens tokens;
    bool doubles;
    bool lone;
    std::int32_t type;
    double value;
  };
  Tokens closed;
  closed.Integer(12).Close();
  Tokens operand;
  // Puts an operator's code right after the constant, so the 12 is only the first operand and must
  // not be taken alone.
  operand.Integer(12).Raw(0x130000);
  Tokens realThenOperator;
  realThenOperator.Double(1.5).Operator(player::kOperatorMultiply).Integer(2);
  // The second column says whether a double may be accepted: 2.5 passes with it and is refused
  // without it. The type and value of refused rows are placeholders that are never compared.
  const Case cases[] = {
      {Tokens(L"42"), false, true, kRunValueInteger, 42},
      {Tokens(L"2.5"), true, true, kRunValueDouble, 2.5},
      {Tokens(L"2.5"), false, false, 0, 0},
      {Tokens(L"-3"), true, false, 0, 0},
      {Tokens(L"\"7\""), true, false, 0, 0},
      // A closing parenthesis is no operator: it ends the expression.
      {closed, false, true, kRunValueInteger, 12},
      // 0x130000 is an operator's code.
      {operand, false, false, 0, 0},
      {realThenOperator, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::byte>& record = RecordOf(Record(kActive, 31, {ExpressionParameter(22, c.tokens)}), info_);
    RunValue value{};
    const bool lone = player::LoneConstant(record.data() + player::kActionHeaderSize, c.doubles, value);
    EXPECT_EQ(lone, c.lone) << c.value;
    // The value means something only on success, and a mismatch has already been reported above.
    if (!lone || !c.lone) continue;
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.type == kRunValueDouble ? value.real : value.integer, c.value);
  }
  // A parameter too short for a token is none.
  std::vector<std::byte>& record = RecordOf(Record(kActive, 31, {ExpressionParameter(22, Tokens(L"42"))}), info_);
  // Overwrites the parameter's leading 16-bit size with 10, leaving the token bytes as they were,
  // so the refusal must come from the size.
  player::Store<std::int16_t>(record.data() + player::kActionHeaderSize, 10);
  RunValue value{};
  EXPECT_FALSE(player::LoneConstant(record.data() + player::kActionHeaderSize, true, value));
}

TEST_F(AlterableActions, SpreadGivesEachSelectedInstanceTheNextValue) {
  for (std::int16_t number : {5, 6, 7}) player::CreateObjectValues(&AddActive(info_, number), nullptr);
  // The expression gives the start, 5 * 2 = 10, and each further object gets one more. The third
  // parameter starts at 0 and ends at 13, the last value handed out rather than the next one.
  std::vector<std::byte>& record = RunAll(Record(
      kActive, 34, {WordParameter(kIndexConstant, 3), ExpressionParameter(22, Tokens(L"5 * 2")), WordParameter(2, 0)}));
  EXPECT_EQ(At(*object_, 3).integer, 10);
  EXPECT_EQ(At(Object(5), 3).integer, 11);
  EXPECT_EQ(At(Object(6), 3).integer, 12);
  EXPECT_EQ(At(Object(7), 3).integer, 13);
  // The running value is kept in the record's third parameter.
  const std::byte* running = player::ActionParameter(record.data(), 2);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(player::Load<std::int32_t>(running + player::kParameterHeaderSize), 13);
}

TEST_F(AlterableActions, SpreadWithoutRoomForItsCounterChangesNothing) {
  AddActive(info_, 5);
  // A third parameter of two data bytes, and none at all.
  RunAll(Record(kActive, 34, {WordParameter(kIndexConstant, 0), ExpressionParameter(22, Tokens(L"10")), WordParameter(3, 7)}));
  RunAll(Record(kActive, 34, {WordParameter(kIndexConstant, 0), ExpressionParameter(22, Tokens(L"10"))}));
  // One check covers both runs: either of them storing its 10 would show in slot 0.
  EXPECT_EQ(At(*object_, 0).integer, 0);
  // A negative index does nothing either; an object without values only counts.
  std::vector<std::byte>& record = RunAll(Record(
      kActive, 34, {WordParameter(kIndexConstant, -2), ExpressionParameter(22, Tokens(L"10")), WordParameter(2, 99)}));
  // The 99 is a marker: had the action started its count before rejecting index -2, it would have
  // been overwritten.
  EXPECT_EQ(player::Load<std::int32_t>(player::ActionParameter(record.data(), 2) + player::kParameterHeaderSize), 99);
}

TEST_F(AlterableActions, FlagsTakeTheirNumberModuloThirtyTwo) {
  // Action 35 sets a bit, 36 clears it and 37 toggles it. 33 means bit 1, so 0x3 toggles to 0x1;
  // -1 means bit 31, which C++'s % would not give, as -1 % 32 is -1. 2.9 truncates to bit 2, and a
  // string counts as bit 0.
  struct Case {
    std::int16_t number;
    Tokens flag;
    std::uint32_t before;
    std::uint32_t after;
  } const cases[] = {
      {37, Tokens(L"33"), 0x0, 0x2},         {37, Tokens(L"33"), 0x3, 0x1},
      {35, Tokens(L"-1"), 0x0, 0x80000000u}, {35, Tokens(L"2.9"), 0x0, 0x4},
      {36, Tokens(L"4"), 0xFF, 0xEF},        {35, Tokens(L"\"5\""), 0x0, 0x1},
      {35, Tokens(L"1 + 1"), 0x0, 0x4},      {36, Tokens(L"64"), 0x3, 0x2},
  };
  for (const Case& c : cases) {
    // Preset for each row, so unlike the add and subtract table these rows do not depend on their
    // order.
    ValuesOf(object_)->alterableFlags = c.before;
    RunAll(Record(kActive, c.number, {ExpressionParameter(22, c.flag)}));
    EXPECT_EQ(ValuesOf(object_)->alterableFlags, c.after) << c.number << " " << c.before;
  }
  // A 16-bit constant parameter.
  ValuesOf(object_)->alterableFlags = 0;
  RunAll(Record(kActive, 35, {WordParameter(10, 3)}));
  EXPECT_EQ(ValuesOf(object_)->alterableFlags, 0x8u);
}

TEST_F(AlterableActions, ObjectsWithoutValuesAreLeftAlone) {
  const std::int16_t bare = AddInfo(kActive);
  ObjectHeader& object = AddInstance(bare, 9);
  for (const tools::RecordSpec& spec :
       {Record(kActive, 31, {WordParameter(kIndexConstant, 40), ExpressionParameter(22, Tokens(L"1"))}),
        Record(kActive, 35, {ExpressionParameter(22, Tokens(L"1"))}),
        Record(kActive, 34, {WordParameter(kIndexConstant, 1), ExpressionParameter(22, Tokens(L"1")), WordParameter(2, 0)}),
        Record(kActive, 49, {WordParameter(10, 0), ExpressionParameter(45, Tokens(L"\"a\""))})}) {
    // Dispatched by hand because RunAll builds its records for info_, whose object does have
    // values.
    std::vector<std::byte>& record = RecordOf(spec, bare);
    ++Events().actionRunCounter;
    Events().passCounter = 0;
    player::DispatchAction(header, record.data());
  }
  // Still 0, so no action created a value block on demand, not even the set at index 40 that would
  // otherwise grow one.
  EXPECT_EQ(object.valuesOffset, 0);
}

TEST_F(AlterableActions, AlterableStringsAreCopiedInByIndex) {
  // The index comes as a constant here and as an expression below; both forms must reach the same
  // strings.
  RunAll(Record(kActive, 49, {WordParameter(10, 2), ExpressionParameter(45, Tokens(L"\"ab\" + \"c\""))}));
  player::FreeTemporaryStrings(Events());
  ASSERT_NE(ValuesOf(object_)->strings[2], nullptr);
  EXPECT_STREQ(ValuesOf(object_)->strings[2], L"abc");
  RunAll(Record(kActive, 49, {ExpressionParameter(62, Tokens(L"3 * 3")), ExpressionParameter(45, Tokens(L"\"z\""))}));
  EXPECT_STREQ(ValuesOf(object_)->strings[9], L"z");
  RunAll(Record(kActive, 49, {ExpressionParameter(62, Tokens(L"10")), ExpressionParameter(45, Tokens(L"\"no\""))}));
  // Index 10 is out of range. All slots are searched, so a text that landed in a wrong slot is
  // noticed as well.
  for (wchar_t* text : ValuesOf(object_)->strings) {
    if (text) {
      EXPECT_STRNE(text, L"no");
    }
  }
}

}  // namespace
}  // namespace qvx::test
