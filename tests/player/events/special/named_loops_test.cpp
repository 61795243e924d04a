// Named loops over a written frame, on the fast path (the groups
// preparation linked to the start-loop action) and on the slow path (the
// on-loop condition's list, taken when some on-loop condition computes its
// name): counts, stops and index changes inside the body, loops inside
// loops, the nesting cap, a loop nothing can stop, and the loop index by
// name with its rewritten fast form.
#include <gtest/gtest.h>

#include <string>

#include "events/evaluation/event_evaluation.h"
#include "player/events/special/special_flow_fixture.h"

namespace qvx::test {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::GroupSpec;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;

// -3: the loop index of `a` equals that of `b`.
RecordSpec IndexesEqual(const std::wstring& a, const std::wstring& b) {
  return Record(kSpecial, -3,
                {ExpressionParameter(kExpressionCode, LoopIndexTokens(a)), ComparisonParameter(23, 0, LoopIndexTokens(b))});
}
// 16: loop `name`'s index := loop `from`'s.
RecordSpec SetIndexFrom(const std::wstring& name, const std::wstring& from) {
  return Record(kSpecial, 16, {NameParameter(name), ExpressionParameter(kExpressionCode, LoopIndexTokens(from))});
}
RecordSpec StartLoopCountedBy(const std::wstring& name, const std::wstring& counter) {
  return Record(kSpecial, 14, {NameParameter(name), ExpressionParameter(kExpressionCode, LoopIndexTokens(counter))});
}
// An on-loop condition whose name is computed: every start-loop action
// then takes the slow path. It names no loop that runs.
GroupSpec ComputedOnLoop() {
  return GroupSpec{0,
                   {Record(kSpecial, -16, {ExpressionParameter(kStringExpressionCode,
                                                               Tokens().String(L"x").Operator(player::kOperatorAdd).String(L"y"))})},
                   {Bump(L"computed")}};
}

class NamedLoops : public SpecialFrame, public ::testing::WithParamInterface<bool> {
 protected:
  bool Slow() const { return GetParam(); }
  void LoadLoops(std::vector<GroupSpec> groups, const std::vector<std::wstring>& counters = {}) {
    if (Slow()) groups.push_back(ComputedOnLoop());
    Load(groups, counters);
    ASSERT_EQ(Events().loopsUnresolved != 0, Slow());
  }
};

TEST_P(NamedLoops, CountsStopsAndIndexChangesInTheBody) {
  // Group 0 starts L, counted by "count"; group 1 counts the passes and
  // sums the indexes; group 2 sets the index to "jumpTo" at "jumpAt";
  // group 3 stops the loop at "stopAt".
  LoadLoops({GroupSpec{0, {Never()}, {StartLoopCountedBy(L"L", L"count")}},
             GroupSpec{0, {OnLoop(L"L")}, {Bump(L"passes"), AddTo(L"sum", LoopIndexTokens(L"L"))}},
             GroupSpec{0, {OnLoop(L"L"), IndexesEqual(L"L", L"jumpAt")}, {SetIndexFrom(L"L", L"jumpTo")}},
             GroupSpec{0, {OnLoop(L"L"), IndexesEqual(L"L", L"stopAt")}, {StopLoop(L"L")}}},
            {L"count", L"stopAt", L"jumpAt", L"jumpTo"});
  constexpr int kNone = -100;
  struct Case {
    int count, stopAt, jumpAt, jumpTo;
    int passes, sum, index;
  } cases[] = {
      {3, kNone, kNone, 0, 3, 0 + 1 + 2, 3},
      {0, kNone, kNone, 0, 0, 0, 0},
      // Until stopped: the stopping pass leaves its index.
      {-1, 4, kNone, 0, 5, 0 + 1 + 2 + 3 + 4, 4},
      {-7, 0, kNone, 0, 1, 0, 0},
      {3, 0, kNone, 0, 1, 0, 0},
      // An index set in the body shortens the loop; the stop is tested
      // after the whole pass.
      {3, kNone, 1, 5, 2, 0 + 1, 6},
      {3, -1, 2, -1, 3, 0 + 1 + 2, -1},
  };
  for (const Case& c : cases) {
    SetCount(L"count", c.count);
    SetCount(L"stopAt", c.stopAt);
    SetCount(L"jumpAt", c.jumpAt);
    SetCount(L"jumpTo", c.jumpTo);
    SetCount(L"passes", 0);
    SetCount(L"sum", 0);
    ActAt(0, 1);
    EXPECT_EQ(Count(L"passes"), c.passes) << c.count << " " << c.stopAt << " " << c.jumpAt;
    EXPECT_EQ(Count(L"sum"), c.sum) << c.count << " " << c.stopAt << " " << c.jumpAt;
    EXPECT_EQ(Count(L"L"), c.index) << c.count << " " << c.stopAt << " " << c.jumpAt;
    EXPECT_EQ(Events().currentLoopName, nullptr);
    EXPECT_EQ(Events().actionsRunning, 1);
  }
  EXPECT_EQ(Count(L"computed"), 0);
}

TEST_P(NamedLoops, InnerLoopsRunToCompletionAndGiveTheOuterOneBack) {
  LoadLoops({GroupSpec{0, {Never()}, {StartLoop(L"A", 2)}},
             GroupSpec{0, {OnLoop(L"A")}, {StartLoop(L"B", 3), Bump(L"afterB"), AddTo(L"sumA", LoopIndexTokens(L"A"))}},
             GroupSpec{0, {OnLoop(L"B")}, {Bump(L"inB")}}});
  ActAt(0, 1);
  EXPECT_EQ(Count(L"inB"), 6);
  EXPECT_EQ(Count(L"afterB"), 2);
  EXPECT_EQ(Count(L"sumA"), 0 + 1) << "the outer loop's index is its own after the inner loop";
  EXPECT_EQ(Count(L"A"), 2);
  EXPECT_EQ(Count(L"B"), 3);
  EXPECT_EQ(Events().currentLoopName, nullptr);
}

TEST_P(NamedLoops, ALoopStartingItselfNestsOnlyToTheEvaluationCap) {
  LoadLoops({GroupSpec{0, {Never()}, {StartLoop(L"R", 1)}},
             GroupSpec{0, {OnLoop(L"R")}, {Bump(L"levels"), StartLoop(L"R", 1)}}});
  ActAt(0, 1);
  EXPECT_EQ(Count(L"levels"), player::kMaxEvaluationDepth);
  EXPECT_EQ(Events().evaluationDepth, 0);
}

TEST_P(NamedLoops, DisabledBodyGroupsAreSkipped) {
  LoadLoops({GroupSpec{0, {Never()}, {StartLoop(L"L", 4)}}, GroupSpec{0, {GroupStart()}, {}},
             GroupSpec{0, {OnLoop(L"L")}, {Bump(L"inside")}}, GroupSpec{0, {GroupEnd()}, {}},
             GroupSpec{0, {OnLoop(L"L")}, {Bump(L"outside")}},
             GroupSpec{0, {Never()}, {SwitchGroup(false, 1)}}});
  ActAt(5, 1);
  ActAt(0, 1);
  EXPECT_EQ(Count(L"inside"), 0);
  EXPECT_EQ(Count(L"outside"), 4);
}

INSTANTIATE_TEST_SUITE_P(Paths, NamedLoops, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Slow" : "Fast"; });

class LoopFrame : public SpecialFrame {};

TEST_F(LoopFrame, ALoopWithoutBodyEndsAtOnce) {
  // Every on-loop condition names its loop by a constant and none names
  // "idle": counting down for ever would hold the program; counting up
  // leaves the index where the passes would.
  Load({GroupSpec{0, {Never()}, {StartLoop(L"idle", -1), StartLoop(L"idle2", 7)}},
        GroupSpec{0, {OnLoop(L"other")}, {Bump(L"other")}}});
  ActAt(0, 1);
  EXPECT_EQ(Count(L"idle"), 0);
  ActAt(0, 2);
  EXPECT_EQ(Count(L"idle2"), 7);
  EXPECT_EQ(Count(L"other"), 0);
}

TEST_F(LoopFrame, UntilStoppedWithEveryBodyGroupDisabledEnds) {
  Load({GroupSpec{0, {Never()}, {StartLoop(L"L", -1)}}, GroupSpec{0, {GroupStart()}, {}},
        GroupSpec{0, {OnLoop(L"L")}, {Bump(L"inside")}}, GroupSpec{0, {GroupEnd()}, {}},
        GroupSpec{0, {Never()}, {SwitchGroup(false, 1)}}});
  ActAt(4, 1);
  for (const bool slow : {false, true}) {
    // The slow path as an on-loop condition with a computed name would
    // make it, without such a group (which could not be proven never to hold).
    Events().loopsUnresolved = slow;
    ActAt(0, 1);
    EXPECT_EQ(Count(L"inside"), 0) << slow;
    EXPECT_EQ(Count(L"L"), 0) << slow;
  }
}

// An application with 8-bit strings: names, group references and the
// program parameter are widened as the events are read.
TEST_F(LoopFrame, EightBitEventsRunLoopsAndSwitchGroups) {
  width = tools::StringWidth::Narrow;
  Load({GroupSpec{0,
                  {Never()},
                  {StartLoop(L"Loop", 3), SwitchGroup(false, 1),
                   Record(kSpecial, 2, {tools::ProgramParameter(0, L"C:\\Tools\\edit.exe", L"readme.txt")})}},
        GroupSpec{0, {GroupStart()}, {}},
        GroupSpec{0, {OnLoop(L"LOOP")}, {AddTo(L"sum", LoopIndexTokens(L"loop"))}}, GroupSpec{0, {GroupEnd()}, {}}});
  ActAt(0, 1);
  EXPECT_EQ(Count(L"sum"), 0 + 1 + 2);
  ActAt(0, 2);
  ActAt(0, 1);
  EXPECT_EQ(Count(L"sum"), 3);
  EXPECT_TRUE(GroupFlags(3) & player::kGroupInactive);
  ActAt(0, 3);
  ASSERT_EQ(platform.programStarts.size(), 1u);
  EXPECT_EQ(platform.programStarts[0].file, L"C:\\Tools\\edit.exe");
  EXPECT_EQ(platform.programStarts[0].parameters, L"readme.txt");
}

class LoopIndexExpression : public SpecialFrame {
 protected:
  // The stream kept, so that a rewrite stays for the next evaluation.
  std::int32_t EvaluateKept(std::vector<std::byte>& stream) {
    const RunValue value = player::EvaluateTokens(header, stream.data(), stream.data() + stream.size());
    EXPECT_EQ(value.type, kRunValueInteger);
    return value.integer;
  }
  static std::vector<std::byte> Stream(const Tokens& tokens) {
    const std::vector<std::uint8_t> bytes = tokens.Encode(tools::StringWidth::Wide);
    std::vector<std::byte> stream(bytes.size());
    std::memcpy(stream.data(), bytes.data(), bytes.size());
    return stream;
  }
  static std::uint32_t CodeAt(const std::vector<std::byte>& stream, std::size_t at) {
    return player::Load<std::uint32_t>(stream.data() + at);
  }
  static constexpr std::size_t kStringToken = player::kTokenHeaderSize;
};

TEST_F(LoopIndexExpression, AConstantNameFoundBecomesTheFastFormWithItsPosition) {
  SetCount(L"first", 5);
  SetCount(L"Second", 9);
  std::vector<std::byte> stream = Stream(Tokens(LoopIndexTokens(L"SECOND")).Operator(player::kOperatorMultiply).Integer(2));
  EXPECT_EQ(EvaluateKept(stream), 18);
  EXPECT_EQ(CodeAt(stream, 0), 0x0042FFFFu);
  EXPECT_EQ(player::Load<std::int32_t>(stream.data() + kStringToken + player::kTokenHeaderSize), 1);
  Events().loops[1].index = 4;
  EXPECT_EQ(EvaluateKept(stream), 8) << "the fast form reads the entry at its position";
}

TEST_F(LoopIndexExpression, ANameNeverSeenGivesZeroAndKeepsItsStringForm) {
  SetCount(L"known", 3);
  std::vector<std::byte> stream = Stream(LoopIndexTokens(L"unknown"));
  const std::vector<std::byte> before = stream;
  EXPECT_EQ(EvaluateKept(stream), 0);
  EXPECT_EQ(stream, before);
  // A computed name is looked up each time and never rewritten.
  std::vector<std::byte> computed =
      Stream(Tokens().System(kSpecial, 46).String(L"kn").Operator(player::kOperatorAdd).String(L"own").Close());
  const std::vector<std::byte> computedBefore = computed;
  EXPECT_EQ(EvaluateKept(computed), 3);
  EXPECT_EQ(computed, computedBefore);
}

TEST_F(LoopIndexExpression, AnEmptyNameHasNoRoomForThePositionAndStaysAsItIs) {
  SetCount(L"", 6);
  std::vector<std::byte> stream = Stream(LoopIndexTokens(L""));
  const std::vector<std::byte> before = stream;
  EXPECT_EQ(EvaluateKept(stream), 6);
  EXPECT_EQ(stream, before);
}

TEST_F(LoopIndexExpression, AStoredPositionPastTheListGivesZero) {
  SetCount(L"a", 1);
  SetCount(L"b", 2);
  SetCount(L"c", 7);
  std::vector<std::byte> stream = Stream(LoopIndexTokens(L"c"));
  EXPECT_EQ(EvaluateKept(stream), 7);
  ASSERT_EQ(CodeAt(stream, 0), 0x0042FFFFu);
  // A later run of the frame whose list holds fewer names.
  player::FreeLoopNames(Events());
  SetCount(L"c", 4);
  EXPECT_EQ(EvaluateKept(stream), 0);
  // A position written negative reads as none too.
  player::Store<std::int32_t>(stream.data() + kStringToken + player::kTokenHeaderSize, -1);
  EXPECT_EQ(EvaluateKept(stream), 0);
}

}  // namespace
}  // namespace qvx::test
