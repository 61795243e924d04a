#include "events/dispatch/dispatchers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "events/dispatch/parameter_services.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "player/events/dispatch/dispatch_fixture.h"
#include "qvx/memory.h"
#include "support/counted_heap.h"

namespace qvx::test {
namespace {

using tools::Record;
using tools::Tokens;
using tools::WordParameter;

// Routines of kind 32's tables: entry n notes itself; condition entries
// return what their first parameter says (so a comparison compares it).
template <int Entry>
Word QVX_STDCALL Noting(ObjectHeader* object, Word p1, Word p2) {
  DispatchFixture::calls().push_back({Entry, object->number, p1, p2, object->routineIndex,
                                      (object->state & kStateTriggerForm) != 0});
  return p1;
}
// Returns object number + 4: objects 1 and 2 give 5 and 6.
Word QVX_STDCALL NumberPlusFour(ObjectHeader* object, Word, Word) { return static_cast<Word>(object->number + 4); }

class Dispatchers : public DispatchFixture {
 protected:
  Dispatchers() {
    info = AddInfo(kTestExtensionKind);
    AddInstance(info, 1);
    AddInstance(info, 2);
    Infos().actions = actions_.data();
    Infos().actionCount = 3;
    Infos().conditions = conditions_.data();
    Infos().conditionCount = 2;
    Infos().expressions = expressions_.data();
    Infos().expressionCount = 2;
  }

  std::int16_t info = 0;
  std::array<ActionRoutine, 4> actions_{Noting<0>, nullptr, Noting<2>, nullptr};
  std::array<ConditionRoutine, 3> conditions_{Noting<0>, NumberPlusFour, nullptr};
  std::array<ExpressionRoutine, 3> expressions_{};
};

// The system objects' tables: trigger and loop forms and the index of
// each condition (-1 at entry 0), as their trivial entries show them.
TEST_F(Dispatchers, SystemConditionsReachTheirFormsEntries) {
  struct Row {
    std::int16_t kind, number;
    bool trigger, loop;
  };
  const Row rows[] = {
      {-1, -1, true, true},     // special: always
      {-1, -15, true, false},   // files dropped: trigger form only
      {-1, -16, false, false},  // on loop: its own trigger routine is not built
      {-3, -2, true, true},     // storyboard: end of frame
      {-3, -4, true, false},    // end of application
      {-6, -9, true, false},    // any key
      {-6, -11, true, false},   // wheel up
      {-4, -3, false, false},   // timer reached, once
      {-1, -41, false, false},  // past the table
      {-1, 0, false, false},    // no condition
      {1, -1, false, false},    // kind 1 has no dispatcher
      {20, -1, false, false},
      {-8, -1, false, false},
      {200, -1, false, false},
  };
  for (const Row& row : rows) {
    std::vector<std::byte> record = RecordOf(Record(row.kind, row.number), -1);
    EXPECT_EQ(player::DispatchTriggerCondition(header, record.data(), 1), row.trigger) << row.kind << " " << row.number;
    EXPECT_EQ(player::DispatchLoopCondition(header, record.data()), row.loop) << row.kind << " " << row.number;
  }
}

// Extension action 82 with two code-2 parameters calls entry 2 with the
// routine index 2 and the values; below 80 the common routines (none yet)
// answer, and past the count or on a null entry nothing is called.
TEST_F(Dispatchers, ExtensionActionsReachTheirEntry) {
  Events().actionsRunning = 1;
  for (const std::int16_t number : {std::int16_t{82}, std::int16_t{79}, std::int16_t{81}, std::int16_t{83},
                                    std::int16_t{-5}, std::int16_t{32767}}) {
    NextActionRun();
    std::vector<std::byte> record =
        RecordOf(Record(kTestExtensionKind, number, {WordParameter(2, 7), WordParameter(2, 9)}), info);
    player::DispatchAction(header, record.data());
  }
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].entry, 2);
  EXPECT_EQ(calls()[0].object, 1);
  EXPECT_EQ(calls()[0].p1, 7u);
  EXPECT_EQ(calls()[0].p2, 9u);
  EXPECT_EQ(calls()[0].routineIndex, 2);
}

// The action applies to one object per pass and asks for another pass
// while objects remain; a list with no object marks the record.
TEST_F(Dispatchers, AnExtensionActionRunsOncePerPass) {
  Events().actionsRunning = 1;
  NextActionRun();
  std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, 80), info);
  player::DispatchAction(header, record.data());
  EXPECT_EQ(static_cast<std::uint8_t>(record[player::kRecordFlags]), player::kActionRepeats);
  EXPECT_EQ(Events().repeatRequest, 1);
  NextPass();
  player::DispatchAction(header, record.data());
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].object, 1);
  EXPECT_EQ(calls()[1].object, 2);
  EXPECT_EQ(calls()[0].p1, 0u) << "no parameters: zeros";

  player::EmptySelection(Events(), Info(info));
  NextActionRun();
  player::DispatchAction(header, record.data());
  EXPECT_EQ(static_cast<std::uint8_t>(record[player::kRecordFlags]) & player::kActionFoundNoObject,
            player::kActionFoundNoObject);
  EXPECT_EQ(calls().size(), 2u);
}

// An object parameter with no object stops the action before its routine.
TEST_F(Dispatchers, AnObjectParameterWithNoObjectStopsTheAction) {
  const std::int16_t other = AddInfo(2);
  player::EmptySelection(Events(), Info(other));
  Events().actionsRunning = 1;
  NextActionRun();
  std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, 80, {tools::ObjectParameter(0, 2)}), info);
  player::Store(record.data() + player::kActionHeaderSize + player::kParameterHeaderSize, other);
  player::DispatchAction(header, record.data());
  EXPECT_TRUE(calls().empty());
}

// "> 5" (code 23): a routine returning 6 is true, 5 false. The trigger form
// selects the object that passes; the loop form narrows the walk and
// applies the negation.
TEST_F(Dispatchers, ComparisonConditionsCompareTheRoutinesResult) {
  const auto greaterThanFive = tools::ComparisonParameter(23, player::kCompareGreater, Tokens(L"5"));
  std::vector<std::byte> record = RecordOf(Record(kTestExtensionKind, -82, {greaterThanFive}), info);
  EXPECT_FALSE(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(&Object(1))));
  EXPECT_FALSE(player::TouchedInThisEvent(Events(), Info(info)));
  EXPECT_TRUE(player::DispatchTriggerCondition(header, record.data(), reinterpret_cast<Word>(&Object(2))));
  EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{2}));
  EXPECT_NE(Object(2).state & kStateTriggerForm, 0);

  NextEvent();
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
  EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{2}));
  EXPECT_EQ(Object(2).state & kStateTriggerForm, 0);
  NextEvent();
  record[player::kRecordNegated] = std::byte{1};
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data()));
  EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{1}));
  EXPECT_TRUE(player::DispatchLoopCondition(header, record.data())) << "the next condition walks only 1";
  EXPECT_EQ(Selected(info), (std::vector<std::int16_t>{1}));
}

// A condition without a comparison takes the routine's result as its
// truth; the trigger form does not negate.
TEST_F(Dispatchers, ConditionsWithoutComparisonTakeTheResult) {
  std::vector<std::byte> yes = RecordOf(Record(kTestExtensionKind, -81, {WordParameter(2, 1)}), info);
  std::vector<std::byte> no = RecordOf(Record(kTestExtensionKind, -81, {WordParameter(2, 0)}), info);
  no[player::kRecordNegated] = std::byte{1};
  EXPECT_TRUE(player::DispatchTriggerCondition(header, yes.data(), reinterpret_cast<Word>(&Object(1))));
  EXPECT_FALSE(player::DispatchTriggerCondition(header, no.data(), reinterpret_cast<Word>(&Object(1))));
  EXPECT_TRUE(player::DispatchLoopCondition(header, no.data())) << "negated in the loop form";
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls()[0].routineIndex, 0);
  for (const std::int16_t number : {std::int16_t{-83}, std::int16_t{-84}}) {
    std::vector<std::byte> none = RecordOf(Record(kTestExtensionKind, number), info);
    EXPECT_FALSE(player::DispatchTriggerCondition(header, none.data(), reinterpret_cast<Word>(&Object(1))));
    EXPECT_FALSE(player::DispatchLoopCondition(header, none.data()));
  }
}

// The four arrays: kind 0 only has an expression dispatcher; kinds 1 and
// 10 to 31 none; -7 to -1, 2 to 9 and 32 to 127 each.
TEST_F(Dispatchers, TheArraysHaveTheKindsTheySay) {
  for (std::int32_t entry = 0; entry < 135; ++entry) {
    const std::int32_t kind = entry - 7;
    const bool has = kind < 0 || (kind >= 2 && kind <= 9) || kind >= 32;
    EXPECT_EQ(player::ActionDispatchers[entry] != nullptr, has) << kind;
    EXPECT_EQ(player::TriggerConditionDispatchers[entry] != nullptr, has) << kind;
    EXPECT_EQ(player::LoopConditionDispatchers[entry] != nullptr, has) << kind;
    EXPECT_EQ(player::ExpressionDispatchers[entry] != nullptr, has || kind == 0) << kind;
  }
  const Word made = player::CreateDispatcherRecord(nullptr, 0, 0);
  auto* record = reinterpret_cast<player::DispatcherRecord*>(made);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->triggerConditions, &player::TriggerConditionDispatchers[0]);
  EXPECT_EQ(record->loopConditions, &player::LoopConditionDispatchers[0]);
  EXPECT_EQ(record->actions, &player::ActionDispatchers[0]);
  EXPECT_EQ(record->expressions, &player::ExpressionDispatchers[0]);
  FreeBlock(record);
}

// Actions over a warm selection take nothing from the heap.
TEST_F(Dispatchers, WarmActionPassesAllocateNothing) {
  Events().actionsRunning = 1;
  std::vector<std::byte> record =
      RecordOf(Record(kTestExtensionKind, 82, {WordParameter(2, 7), WordParameter(2, 9)}), info);
  calls().reserve(64);
  CountedHeap heap;
  ASSERT_TRUE(heap.counting());
  for (int run = 0; run < 10; ++run) {
    NextActionRun();
    player::DispatchAction(header, record.data());
    NextPass();
    player::DispatchAction(header, record.data());
  }
  EXPECT_EQ(CountedHeap::allocations(), 0);
  EXPECT_EQ(calls().size(), 20u);
}

}  // namespace
}  // namespace qvx::test
