// A written frame's events prepared: the trigger tables and the lists they
// name, the every-cycle and timer lists, OR separators, qualifier lists,
// conditions at their table's end, the event flags and the objects that
// existed before preparation.
#include "events/preparation/prepared_events.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/evaluation/event_evaluation.h"
#include "events/preparation/named_loops.h"
#include "events/selection/object_lists.h"
#include "player/objects/object_fixture.h"
#include "runner/frames/frame_events.h"
#include "support/heap_blocks.h"

namespace qvx::test {
namespace {

using tools::GroupSpec;
using tools::ObjectParameter;
using tools::Record;
using tools::RecordSpec;
using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

using tools::On;

class PreparedEvents : public ObjectFixture {
 protected:
  PreparedEvents() { application.wideStrings = 1; }  // as the events are written
  ~PreparedEvents() override {
    if (frame.runHeader) player::FreeEventLists(*frame.runHeader);
    player::ResetFrameEventState(frame);
  }

  // Definitions 1 to `count` of the kind, the events read as the frame's,
  // and the run's object infos; not prepared yet.
  RunHeader& Load(tools::EventsHeaderSpec events, int count = 2, std::uint16_t kind = kKindActive) {
    for (int handle = 1; handle <= count; ++handle) {
      ObjectDefinition& definition = AddDefinition({.handle = static_cast<std::uint16_t>(handle), .kind = kind});
      // Its qualifiers as the definition stores them: this one, then the end.
      if (const auto found = qualifierOf.find(handle); found != qualifierOf.end()) {
        player::Store(definition.properties + kPropertyQualifiers, found->second);
        player::Store(definition.properties + kPropertyQualifiers + 2, std::uint16_t{0xFFFF});
      }
    }
    // The frame's sizes come with its events.
    events.maximumObjects = 64;
    events.objectInfoCount = 16;
    written = tools::WriteEvents(events, tools::StringWidth::Wide);
    EXPECT_EQ(player::ReadFrameEvents(application, frame, written.chunk), 0);
    return StartRun();
  }
  RunHeader& Prepare(const std::vector<GroupSpec>& groups, int count = 2) {
    tools::EventsHeaderSpec events;
    events.groups = groups;
    RunHeader& header = Load(events, count);
    EXPECT_EQ(player::PrepareFrameEvents(header), 0);
    return header;
  }

  static Pairs Read(const std::int32_t* list) {
    Pairs pairs;
    for (; list && list[0] != -1 && pairs.size() < 64; list += 2) pairs.emplace_back(list[0], list[1]);
    return pairs;
  }
  // The list of condition -n in the table of the definition's ObjectInfo.
  Pairs ObjectList(std::int16_t handle, std::int32_t n) {
    RunHeader& header = *frame.runHeader;
    const std::int32_t* table = player::TriggerTableOf(header, *Info(handle));
    if (!table || !table[n]) return {};
    return Read(reinterpret_cast<const std::int32_t*>(header.state->events.eventLists + table[n]));
  }
  // {group offset, condition offset} of a written group's condition.
  std::pair<std::int32_t, std::int32_t> At(std::size_t group, std::size_t condition = 0) const {
    return {static_cast<std::int32_t>(written.groups[group]), static_cast<std::int32_t>(written.records[group][condition])};
  }
  std::uint32_t CodeAt(std::size_t group, std::size_t record) const {
    return player::Load<std::uint32_t>(frame.events + written.records[group][record] + player::kRecordCode);
  }
  std::uint16_t FlagsOf(std::size_t group) const {
    return player::Load<std::uint16_t>(frame.events + written.groups[group] + player::kGroupFlags);
  }

  tools::WrittenEvents written;
  std::map<int, std::uint16_t> qualifierOf;
};

TEST_F(PreparedEvents, TablesNameTheListsOfTheGroupsThatWaitForEachCondition) {
  RunHeader& header = Prepare({GroupSpec{0, {On(Record(kKindActive, -81), 1)}, {}},
                               GroupSpec{0, {On(Record(-1, -1), 0, player::kConditionEveryCycle)}, {}},
                               GroupSpec{0, {On(Record(-4, -3), 0, player::kConditionEveryCycle)}, {}},
                               GroupSpec{0, {On(Record(kKindActive, -81), 1)}, {}}});
  EXPECT_EQ(frame.eventsPrepared, 1);
  EXPECT_EQ(ObjectList(1, 81), (Pairs{At(0), At(3)}));
  EXPECT_TRUE(ObjectList(2, 81).empty());
  // The timer group is in the every-cycle list and in its own table.
  const EventState& state = header.state->events;
  EXPECT_EQ(Read(state.everyCycleList), (Pairs{At(1), At(2)}));
  EXPECT_EQ(Read(state.timerList), (Pairs{At(2)}));
  EXPECT_EQ(Read(player::SystemEventList(header, -1, 1)), (Pairs{At(1)}));
  EXPECT_EQ(player::SystemEventList(header, -1, 2), nullptr);
  // Tables: 81 entries past the kind's count (kind 2 counts 1).
  EXPECT_EQ(Info(1)->triggerTableEntries, 82u);
}

TEST_F(PreparedEvents, ACollisionIsListedOnceInEachSidesTable) {
  RunHeader& header = Prepare({GroupSpec{0, {On(Record(kKindActive, -14, {ObjectParameter(2, kKindActive)}), 1)}, {}},
                               GroupSpec{0, {On(Record(kKindActive, -14, {ObjectParameter(1, kKindActive)}), 1)}, {}}});
  (void)header;
  EXPECT_EQ(ObjectList(1, 14), (Pairs{At(0), At(1)}));
  EXPECT_EQ(ObjectList(2, 14), (Pairs{At(0)}));
  // Both sides take part in collision tests, by their boxes: the kind's
  // first definition draws no library sprite.
  EXPECT_EQ(Info(1)->eventFlags, 0x1180);
  EXPECT_EQ(Info(2)->eventFlags, 0x1180);
}

TEST_F(PreparedEvents, CollisionsPairPartnersAndStopsCollectWhatTheyReactTo) {
  // 1 collides with 2 and stops; 2 bounces off the background and off the
  // play area's left and top sides.
  RecordSpec leaves = On(Record(kKindActive, -12, {tools::WordParameter(12, 0x5)}), 2);
  Prepare({GroupSpec{0, {On(Record(kKindActive, -14, {ObjectParameter(2, kKindActive)}), 1)}, {On(Record(kKindActive, 4), 1)}},
           GroupSpec{0, {On(Record(kKindActive, -13), 2), leaves}, {On(Record(kKindActive, 9), 2)}}},
          3);
  const std::uint16_t* partners = Info(1)->collisionPartners;
  ASSERT_NE(partners, nullptr);
  EXPECT_EQ((std::vector<std::uint16_t>(partners, partners + 4)), (std::vector<std::uint16_t>{2, 1, 0xFFFF, 0xFFFF}));
  partners = Info(2)->collisionPartners;
  ASSERT_NE(partners, nullptr);
  EXPECT_EQ((std::vector<std::uint16_t>(partners, partners + 4)), (std::vector<std::uint16_t>{1, 0, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(Info(3)->collisionPartners, nullptr);
  // The stopped object's partner list names 2; the bouncing one reacts to
  // the background and to the left and top sides.
  const std::uint16_t* lists = frame.runHeader->state->partnerLists;
  ASSERT_GE(Info(1)->stopBouncePartners, 0);
  EXPECT_EQ(lists[Info(1)->stopBouncePartners], 2);
  EXPECT_EQ(lists[Info(1)->stopBouncePartners + 1], 0xFFFF);
  EXPECT_EQ(Info(2)->stopBouncePartners, -1);
  EXPECT_EQ(Info(2)->eventFlags & 0x801F, 0x8015);
  EXPECT_EQ(FlagsOf(0) & 0x0800, 0x0800);
}

TEST_F(PreparedEvents, StartLoopActionsAreLinkedToTheGroupsOfTheirLoop) {
  using tools::ExpressionParameter;
  using tools::Tokens;
  auto onLoop = [](const wchar_t* name) { return Record(-1, -16, {ExpressionParameter(45, Tokens(name))}); };
  RunHeader& header = Prepare(
      {GroupSpec{0, {Record(-1, -1)}, {Record(-1, 14, {ExpressionParameter(45, Tokens(L"\"Walk\"")),
                                                       ExpressionParameter(22, Tokens(L"3"))})}},
       GroupSpec{0, {onLoop(L"\"walk\"")}, {}}, GroupSpec{0, {onLoop(L"\"wa\" + \"lk\"")}, {}},
       GroupSpec{0, {onLoop(L"\"WALK\""), Record(-1, -24), Record(-1, -1)}, {}}, GroupSpec{0, {onLoop(L"\"Run\"")}, {}}});
  const EventState& state = header.state->events;
  // The action names record 1, whose groups are the loop's two, the
  // second with an OR separator after its condition.
  EXPECT_EQ(player::Load<std::uint16_t>(frame.events + written.records[0][1] + player::kActionHeaderSize +
                                        player::kParameterHeaderSize),
            1);
  ASSERT_EQ(state.loopGroups.count, 1);
  const auto* groups = static_cast<const player::NamedLoopGroups*>(player::PointerVectorGet(state.loopGroups, 0));
  EXPECT_EQ((std::vector<std::int32_t>(groups->groups, groups->groups + 5)),
            (std::vector<std::int32_t>{At(1).first, 0, At(3).first, 1, -1}));
  EXPECT_EQ(groups->slowPath, 1);
  // Every constant name is in the run header's list once, the action's first.
  ASSERT_EQ(state.loopCount, 2);
  EXPECT_EQ(std::wstring(state.loops[0].name), L"Walk");
  EXPECT_EQ(std::wstring(state.loops[1].name), L"Run");
  EXPECT_EQ(groups->loopIndex, 0);
  // One on-loop condition computes its name.
  EXPECT_EQ(state.loopsUnresolved, 1);
}

TEST_F(PreparedEvents, OrSeparatorsTakeTheFirstOnesForm) {
  Prepare({GroupSpec{0, {Record(-1, -1), Record(-1, -24), Record(-1, -2), Record(-1, -25), Record(-1, -3), Record(-1, -24),
                         Record(-1, -4)},
                     {}},
           GroupSpec{0, {Record(-1, -5), Record(-1, -25), Record(-1, -6), Record(-1, -24), Record(-1, -7)}, {}}});
  for (const std::size_t separator : {1u, 3u, 5u}) EXPECT_EQ(CodeAt(0, separator), 0xFFE8FFFFu);
  EXPECT_EQ(FlagsOf(0) & 0x1400, 0x0400);
  for (const std::size_t separator : {1u, 3u}) EXPECT_EQ(CodeAt(1, separator), 0xFFE7FFFFu);
  EXPECT_EQ(FlagsOf(1) & 0x1400, 0x1400);
  // Every alternative's first condition waits in its table.
  RunHeader& header = *frame.runHeader;
  for (std::int32_t n : {1, 2, 3, 4}) EXPECT_NE(player::SystemEventList(header, -1, n), nullptr) << n;
}

TEST_F(PreparedEvents, QualifierListsHoldTheirKindsMembersInOrder) {
  tools::EventsHeaderSpec events;
  events.qualifiers = {{0x8005, kKindActive}, {0x8006, kKindActive}};
  events.groups = {GroupSpec{0, {On(Record(kKindActive, -81), 0x8005)}, {}},
                   GroupSpec{0, {On(Record(kKindActive, -82), 0x8006)}, {}}};
  qualifierOf = {{1, 5}, {2, 5}, {3, 7}, {4, 5}};
  RunHeader& header = Load(events, 4);
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  const std::int16_t reference = player::Load<std::int16_t>(frame.events + written.records[0][0] + player::kRecordObjectReference);
  const player::ObjectList list = player::ResolveObjectList(header, reference);
  std::vector<std::int16_t> members;
  for (const player::QualifierMember* member = list.first; member != list.last; ++member) members.push_back(member->number);
  EXPECT_EQ(members, (std::vector<std::int16_t>{1, 2, 4}));
  for (std::int16_t handle : {1, 2, 4}) EXPECT_EQ(ObjectList(handle, 81), (Pairs{At(0)})) << handle;
  EXPECT_TRUE(ObjectList(3, 81).empty());
  // A qualifier without members selects nothing (its list is its own).
  const std::int16_t none = player::Load<std::int16_t>(frame.events + written.records[1][0] + player::kRecordObjectReference);
  EXPECT_NE(none, reference);
  const player::ObjectList empty = player::ResolveObjectList(header, none);
  EXPECT_EQ(empty.first, empty.last);
}

// References hold a list's offset in 15 bits: qualifiers whose lists would
// start past 0x7FFF bytes fail the preparation instead of aliasing an
// earlier list. Each list here is the header and its end member alone.
std::size_t QualifierListsStartingWithinFifteenBits() {
  const std::size_t each = (player::QualifierListBytes(0) + player::kQualifierListAlignment - 1) /
                           player::kQualifierListAlignment * player::kQualifierListAlignment;
  return 0x7FFF / each + 1;
}
tools::EventsHeaderSpec EmptyQualifiers(std::size_t count) {
  tools::EventsHeaderSpec events;
  for (std::size_t i = 0; i < count; ++i) {
    events.qualifiers.push_back(
        {static_cast<std::uint16_t>(0x8000 | (i % 100)), static_cast<std::uint16_t>(kKindActive + i / 100)});
  }
  return events;
}
TEST_F(PreparedEvents, QualifierListsWithinFifteenBitsArePrepared) {
  RunHeader& header = Load(EmptyQualifiers(QualifierListsStartingWithinFifteenBits()), 1);
  EXPECT_EQ(player::PrepareFrameEvents(header), 0);
}
TEST_F(PreparedEvents, QualifierListsPastFifteenBitsFailThePreparation) {
  RunHeader& header = Load(EmptyQualifiers(QualifierListsStartingWithinFifteenBits() + 1), 1);
  EXPECT_EQ(player::PrepareFrameEvents(header), -1);
}

TEST_F(PreparedEvents, ConditionsPastTheirTablesAreNeverListed) {
  // The special kind counts 40 conditions: -40 is its last; kind 2 counts 1.
  RunHeader& header = Prepare({GroupSpec{0, {Record(-1, -40)}, {}}, GroupSpec{0, {Record(-1, -41)}, {}},
                               GroupSpec{0, {On(Record(kKindActive, -82), 1)}, {}},
                               GroupSpec{0, {On(Record(kKindActive, -83), 1)}, {}}});
  EXPECT_EQ(Read(player::SystemEventList(header, -1, 40)), (Pairs{At(0)}));
  EXPECT_EQ(player::SystemEventList(header, -1, 41), nullptr);
  EXPECT_EQ(ObjectList(1, 81), Pairs{});
  EXPECT_EQ(player::TriggerTableOf(header, *Info(1))[81], 0);
}

TEST_F(PreparedEvents, ObjectsMadeBeforePreparationTakeTheirTables) {
  AddDefinition({.handle = 9, .kind = kProbeKind});
  tools::EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {On(Record(kProbeKind, -11), 9)}, {}}};
  RunHeader& header = Load(events, 0);
  const std::int32_t first = Create(9);
  const std::int32_t second = Create(9);
  Info(9)->instanceCount = 7;  // recounted
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  for (const std::int32_t number : {first, second}) {
    EXPECT_EQ(Object(number)->eventLists, player::TriggerTableOf(header, *Info(9)));
    EXPECT_EQ(Object(number)->infoFlags, 0x0400);
  }
  // A play-area condition keeps them active outside the activation area.
  for (const std::int32_t number : {first, second}) EXPECT_EQ(Object(number)->flags & 0x4000, 0x4000u);
  EXPECT_EQ(Info(9)->instanceCount, 2);
  EXPECT_EQ(Info(9)->actionRunStamp, -1);
  EXPECT_NE(Info(9)->selectionStamp, header.state->events.selectionStamp);
}

TEST_F(PreparedEvents, MovingObjectsWrapAtTheSidesWhoseGroupsWrapTheirKind) {
  // Definition 9 moves: its left side wraps (the group holds the kind's
  // wrap action); its bottom side only stops it. Definition 10 does not
  // move and wraps nowhere.
  AddDefinition({.handle = 9, .kind = kProbeKind, .objectFlags = 0x0010});
  AddDefinition({.handle = 10, .kind = kProbeKind});
  auto leaves = [](std::uint16_t handle, std::int32_t sides) {
    return On(Record(kProbeKind, -12, {tools::WordParameter(12, sides)}), handle);
  };
  tools::EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {leaves(9, 0x1)}, {On(Record(kProbeKind, 8), 9)}},
                   GroupSpec{0, {leaves(9, 0x8)}, {On(Record(kProbeKind, 4), 9)}},
                   GroupSpec{0, {leaves(10, 0x2)}, {On(Record(kProbeKind, 8), 10)}}};
  RunHeader& header = Load(events, 0);
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  EXPECT_EQ(Info(9)->wrapSides, 1);
  EXPECT_EQ(Info(10)->wrapSides, 0);
}

TEST_F(PreparedEvents, PreparingAgainRebuildsAndFreeingLeavesNothing) {
  tools::EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {On(Record(kKindActive, -81), 1, player::kConditionEveryCycle)}, {}}};
  RunHeader& header = Load(events);
  const int busy = BusyHeapBlocks();
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  EXPECT_EQ(Read(header.state->events.everyCycleList), (Pairs{At(0)}));
  EXPECT_EQ(ObjectList(1, 81), (Pairs{At(0)}));
  player::ResetPreparedEvents(header);
  EXPECT_EQ(frame.eventsPrepared, 0);
  EXPECT_EQ(header.state->events.everyCycleList, nullptr);
  EXPECT_EQ(BusyHeapBlocks(), busy);
}

}  // namespace
}  // namespace qvx::test
