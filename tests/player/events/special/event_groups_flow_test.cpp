// The special object's restrictions and nested groups over a written frame
// whose events are prepared: groups restricted to the first of consecutive
// cycles, to one run (kept across a second preparation) or one run per
// activation; groups deactivated and activated inside one another, a
// deep nest, and a start marker whose end is missing.
#include <gtest/gtest.h>

#include "events/special/group_activation.h"
#include "player/events/special/special_flow_fixture.h"

namespace qvx::test {
namespace {

using tools::GroupSpec;
using tools::Record;

class EventFlow : public SpecialFrame {};

TEST_F(EventFlow, FirstOfConsecutiveCyclesRunsAfterEachBreak) {
  // Group 0 holds while "gate" is 1; its actions count.
  Load({GroupSpec{0, {EveryCycle(IndexEquals(L"gate", 1)), Record(kSpecial, -7)}, {Bump(L"runs")}}}, {L"gate"});
  const int gates[] = {1, 1, 0, 1, 1};
  const int expected[] = {1, 1, 1, 2, 2};
  for (std::size_t cycle = 0; cycle < std::size(gates); ++cycle) {
    SetCount(L"gate", gates[cycle]);
    Cycle();
    EXPECT_EQ(Count(L"runs"), expected[cycle]) << "cycle " << cycle + 1;
  }
}

TEST_F(EventFlow, RepeatCountAndIntervalExcludeEachOther) {
  // -5 with 2 runs twice; -5 then -4 in one group: the interval is false.
  Load({GroupSpec{0, {Always(), Record(kSpecial, -5, {NumberParameter(2)})}, {Bump(L"twice")}},
        GroupSpec{0, {Always(), Record(kSpecial, -5, {NumberParameter(9)}), Record(kSpecial, -4, {NumberParameter(0)})},
                  {Bump(L"never")}}});
  for (int cycle = 0; cycle < 4; ++cycle) Cycle();
  EXPECT_EQ(Count(L"twice"), 2);
  EXPECT_EQ(Count(L"never"), 0);
  EXPECT_EQ(GroupFlags(1) & (player::kGroupRepeatCount | player::kGroupEveryInterval), player::kGroupRepeatCount);
}

TEST_F(EventFlow, EveryIntervalCountsInTenthsOfItsValue) {
  // 250 ms: due again 25 hundredths after each run.
  Load({GroupSpec{0, {Always(), Record(kSpecial, -4, {NumberParameter(250)})}, {Bump(L"runs")}}});
  const std::uint32_t times[] = {0, 100, 249, 250, 260, 499, 500};
  const int expected[] = {1, 1, 1, 2, 2, 2, 3};
  for (std::size_t i = 0; i < std::size(times); ++i) {
    State().lastCycleTime = times[i];
    Cycle();
    EXPECT_EQ(Count(L"runs"), expected[i]) << "at " << times[i] << " ms";
  }
  EXPECT_EQ(player::Load<std::int32_t>(GroupAt(0) + player::kGroupWordA), 25);
}

TEST_F(EventFlow, OnlyOnceHoldsAcrossASecondPreparation) {
  Load({GroupSpec{0, {Always(), Record(kSpecial, -6)}, {Bump(L"once")}}});
  Cycle();
  Cycle();
  EXPECT_EQ(Count(L"once"), 1);
  player::FreeEventLists(header);
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  Cycle();
  EXPECT_EQ(Count(L"once"), 1) << "preparation keeps the ran-once mark of a group with -6";
  // A new run of the frame clears it.
  Prepare();
  Cycle();
  EXPECT_EQ(Count(L"once"), 2);
}

TEST_F(EventFlow, OnceAfterActivationRunsAgainAfterEachActivation) {
  Load({GroupSpec{0, {GroupStart()}, {}}, GroupSpec{0, {EveryCycle(Record(kSpecial, -23))}, {Bump(L"runs")}},
        GroupSpec{0, {GroupEnd()}, {}}, GroupSpec{0, {Never()}, {SwitchGroup(false, 0), SwitchGroup(true, 0)}}});
  Cycle();
  Cycle();
  EXPECT_EQ(Count(L"runs"), 1);
  ActAt(3, 1);  // deactivate
  Cycle();
  EXPECT_EQ(Count(L"runs"), 1);
  ActAt(3, 2);  // activate
  Cycle();
  Cycle();
  EXPECT_EQ(Count(L"runs"), 2);
  // Activating a group that is active changes nothing.
  ActAt(3, 2);
  Cycle();
  EXPECT_EQ(Count(L"runs"), 2);
}

// Outer holds Inner; each holds a counting group. Control group 6 holds
// deactivate/activate Outer (0), then deactivate/activate Inner (1).
class NestedGroups : public SpecialFrame {
 protected:
  NestedGroups() {
    Load({GroupSpec{0, {GroupStart()}, {}}, GroupSpec{0, {GroupStart()}, {}},
          GroupSpec{0, {Always()}, {Bump(L"inner")}}, GroupSpec{0, {GroupEnd()}, {}},
          GroupSpec{0, {Always()}, {Bump(L"outer")}}, GroupSpec{0, {GroupEnd()}, {}},
          GroupSpec{0,
                    {Never()},
                    {SwitchGroup(false, 0), SwitchGroup(true, 0), SwitchGroup(false, 1), SwitchGroup(true, 1)}}});
  }
  enum Step { kOuterOff = 1, kOuterOn, kInnerOff, kInnerOn };
  // Which of the two groups ran in one cycle.
  std::pair<bool, bool> Runs() {
    const std::int32_t inner = Count(L"inner");
    const std::int32_t outer = Count(L"outer");
    Cycle();
    return {Count(L"inner") != inner, Count(L"outer") != outer};
  }
};

TEST_F(NestedGroups, AGroupStaysOffWhileItsEnclosingGroupIsOffAndKeepsItsOwnState) {
  struct Case {
    std::vector<int> steps;
    bool inner;
    bool outer;
  } cases[] = {
      {{}, true, true},
      {{kOuterOff}, false, false},
      // Activated inside an inactive group: stays off until Outer is on.
      {{kInnerOn}, false, false},
      {{kOuterOn}, true, true},
      {{kInnerOff}, false, true},
      // Outer off and on again: Inner was deactivated itself and stays off.
      {{kOuterOff, kOuterOn}, false, true},
      {{kInnerOn}, true, true},
      // Inner deactivated while Outer is off: after Outer, still off.
      {{kOuterOff, kInnerOff, kOuterOn}, false, true},
      {{kInnerOn}, true, true},
      // Deactivating twice, then one activation.
      {{kOuterOff, kOuterOff, kOuterOn}, true, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    for (const int step : cases[i].steps) ActAt(6, static_cast<std::size_t>(step));
    EXPECT_EQ(Runs(), std::make_pair(cases[i].inner, cases[i].outer)) << "case " << i;
  }
  // The markers carry the state as well: the end markers of both groups.
  ActAt(6, kOuterOff);
  EXPECT_TRUE(GroupFlags(3) & player::kGroupInactive);
  EXPECT_TRUE(GroupFlags(5) & player::kGroupInactive);
  EXPECT_FALSE(GroupFlags(6) & player::kGroupInactive);
}

TEST_F(EventFlow, ConditionMinus12TellsWhetherTheGroupIsActive) {
  Load({GroupSpec{0, {GroupStart()}, {}}, GroupSpec{0, {GroupEnd()}, {}},
        GroupSpec{0, {EveryCycle(Record(kSpecial, -12, {tools::GroupReferenceParameter(0)}))}, {Bump(L"active")}},
        GroupSpec{0, {Never()}, {SwitchGroup(false, 0)}}});
  Cycle();
  EXPECT_EQ(Count(L"active"), 1);
  ActAt(3, 1);
  Cycle();
  EXPECT_EQ(Count(L"active"), 1);
  // A reference that lies outside the frame's events reads as no group.
  EXPECT_FALSE(Holds(Record(kSpecial, -12, {tools::GroupReferenceParameter(0)})));
}

TEST_F(EventFlow, DeepNestsSwitchWithoutRecursion) {
  // 400 groups inside one another, a counting group in the innermost.
  constexpr int kDepth = 400;
  std::vector<GroupSpec> groups;
  for (int i = 0; i < kDepth; ++i) groups.push_back(GroupSpec{0, {GroupStart()}, {}});
  groups.push_back(GroupSpec{0, {Always()}, {Bump(L"deep")}});
  for (int i = 0; i < kDepth; ++i) groups.push_back(GroupSpec{0, {GroupEnd()}, {}});
  groups.push_back(GroupSpec{0, {Never()}, {SwitchGroup(false, 0), SwitchGroup(true, 0)}});
  Load(groups);
  const std::size_t control = groups.size() - 1;
  ActAt(control, 1);
  Cycle();
  EXPECT_EQ(Count(L"deep"), 0);
  for (std::size_t g = 0; g < control; ++g) ASSERT_TRUE(GroupFlags(g) & player::kGroupInactive) << g;
  ActAt(control, 2);
  Cycle();
  EXPECT_EQ(Count(L"deep"), 1);
  for (std::size_t g = 0; g < control; ++g) ASSERT_FALSE(GroupFlags(g) & player::kGroupInactive) << g;
}

TEST_F(EventFlow, AStartWithoutItsEndStopsAtTheChainsEnd) {
  Load({GroupSpec{0, {Never()}, {SwitchGroup(false, 1), SwitchGroup(true, 1)}}, GroupSpec{0, {GroupStart()}, {}},
        GroupSpec{0, {Always()}, {Bump(L"inside")}}, GroupSpec{0, {GroupStart()}, {}}});
  ActAt(0, 1);
  Cycle();
  EXPECT_EQ(Count(L"inside"), 0);
  EXPECT_FALSE(GroupFlags(0) & player::kGroupInactive) << "nothing before the group changes";
  EXPECT_TRUE(GroupFlags(3) & player::kGroupInactive);
  ActAt(0, 2);
  Cycle();
  EXPECT_EQ(Count(L"inside"), 1);
}

}  // namespace
}  // namespace qvx::test
