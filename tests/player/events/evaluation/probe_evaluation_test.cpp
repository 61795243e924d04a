// A written frame's events prepared and run by the engine in force, over
// objects of the events probe (support/probe_extension.cpp), whose
// conditions and actions log what they are called with: every-cycle groups
// narrowing and acting, an OR group, a deactivated group, restrictions,
// and groups raised by the extension services.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/evaluation/event_evaluation.h"
#include "events/evaluation/window_triggers.h"
#include "events/event_engine.h"
#include "events/frame_event_engine.h"
#include "runner/cycle/frame_pause.h"
#include "shell/program_state.h"
#include "events/preparation/prepared_events.h"
#include "player/objects/object_fixture.h"
#include "runner/frames/frame_events.h"
#include "runner/header/run_services.h"
#include "runner/header/run_header_state.h"
#include "support/fake_platform.h"

namespace qvx::test {
namespace {

using tools::GroupSpec;
using tools::Record;
using tools::RecordSpec;
using tools::WordParameter;

// Probe conditions: -81 holds its parameter, -82 keeps the odd-numbered
// objects. Action 80 logs its two parameters.
RecordSpec Holds(std::int32_t value, std::uint8_t flags = 0) {
  RecordSpec record = Record(kProbeKind, -81, {WordParameter(2, value)});
  record.objectInfo = 1;
  record.flags = flags;
  return record;
}
RecordSpec Odd(std::uint8_t flags = 0) {
  RecordSpec record = Record(kProbeKind, -82);
  record.objectInfo = 1;
  record.flags = flags;
  return record;
}
RecordSpec Logs(std::int32_t tag) {
  RecordSpec record = Record(kProbeKind, 80, {WordParameter(2, tag)});
  record.objectInfo = 1;
  return record;
}
RecordSpec Separator(std::int16_t number = -24) { return Record(-1, number); }

class ProbeEvaluation : public ObjectFixture {
 protected:
  ProbeEvaluation() : ObjectFixture(L"probe_events") {
    application.codePage = 1252;
    application.wideStrings = 1;
    AddDefinition({.handle = 1, .kind = kProbeKind});
  }
  ~ProbeEvaluation() override {
    if (frame.runHeader) player::FreeEventLists(*frame.runHeader);
    player::ResetFrameEventState(frame);
  }

  // The events read as the frame's, a run with three probe objects, and
  // the events prepared after them.
  RunHeader& Run(const std::vector<GroupSpec>& groups) {
    tools::EventsHeaderSpec events;
    events.groups = groups;
    // The frame's sizes come with its events.
    events.maximumObjects = 64;
    events.objectInfoCount = 16;
    const std::vector<std::uint8_t> chunk = tools::EncodeEventsChunk(events, tools::StringWidth::Wide);
    EXPECT_EQ(player::ReadFrameEvents(application, frame, chunk), 0);
    RunHeader& header = StartRun();
    player::FillServiceTable(header.services);
    for (int i = 0; i < 3; ++i) numbers.push_back(Create(1));
    EXPECT_EQ(player::Events().PrepareFrameEvents(header), 0);
    log.Take();
    return header;
  }
  void Cycle(RunHeader& header, std::uint32_t count = 1, std::uint32_t time = 0) {
    header.state->cycleCount = count;
    header.state->lastCycleTime = time;
    player::Events().RunCycleEvents(header);
  }
  // The restriction flags of the first group (preparation clears them; the
  // special object's conditions set them as they run).
  void SetGroupFlags(std::uint16_t flags) {
    player::Store(frame.events + player::kGroupFlags,
                  static_cast<std::uint16_t>(player::Load<std::uint16_t>(frame.events + player::kGroupFlags) | flags));
  }
  std::string Fixed(std::int32_t number) {
    return std::to_string(static_cast<std::uint32_t>(Object(number)->creationNumber) << 16 | number);
  }
  std::string Action(std::int32_t tag, std::int32_t number) {
    return "events action 0 " + std::to_string(tag) + " 0 " + Fixed(number);
  }
  // The action lines of the log, the conditions' left out.
  std::vector<std::string> Actions() {
    std::vector<std::string> actions;
    for (std::string& line : log.Take()) {
      if (line.rfind("events action", 0) == 0) actions.push_back(line);
    }
    return actions;
  }

  std::vector<std::int32_t> numbers;
};

TEST_F(ProbeEvaluation, EveryCycleGroupsNarrowThenActOnWhatTheySelected) {
  RunHeader& header = Run({GroupSpec{0, {Odd(player::kConditionEveryCycle), Holds(1)}, {Logs(1)}},
                           GroupSpec{0, {Holds(0, player::kConditionEveryCycle), Odd()}, {Logs(2)}},
                           GroupSpec{0x4000, {Holds(1, player::kConditionEveryCycle)}, {Logs(3)}}});
  Cycle(header);
  const std::vector<std::string> lines = log.Take();
  // Group 1: the odd object only (numbers 0, 1, 2: the second is odd);
  // group 2 fails at its first condition and never tests the second;
  // group 3 is deactivated.
  const std::string odd = Fixed(numbers[1]);
  const std::vector<std::string> expected{
      "events condition 1 0 0 " + Fixed(numbers[2]), "events condition 1 0 0 " + Fixed(numbers[1]),
      "events condition 1 0 0 " + Fixed(numbers[0]), "events condition 0 1 0 " + odd,
      "events action 0 1 0 " + odd,
      "events condition 0 0 0 " + Fixed(numbers[2]), "events condition 0 0 0 " + Fixed(numbers[1]),
      "events condition 0 0 0 " + Fixed(numbers[0])};
  EXPECT_EQ(lines, expected);
}

TEST_F(ProbeEvaluation, OrGroupsActOnWhatTheAlternativesThatHeldSelected) {
  // First alternative fails, the second keeps the odd object.
  RunHeader& header = Run({GroupSpec{0, {Holds(0, player::kConditionEveryCycle), Separator(), Odd(player::kConditionEveryCycle)},
                                     {Logs(4)}}});
  Cycle(header);
  EXPECT_EQ(Actions(), (std::vector<std::string>{Action(4, numbers[1])}));

}

TEST_F(ProbeEvaluation, TheFirstFalseFormStopsAnAlternativeAtItsFirstFalseCondition) {
  RunHeader& header =
      Run({GroupSpec{0, {Odd(player::kConditionEveryCycle), Holds(0), Odd(), Separator(-25), Holds(1, player::kConditionEveryCycle)},
                     {Logs(6)}}});
  Cycle(header);
  const std::vector<std::string> lines = log.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "events condition 1 0 0 " + Fixed(numbers[1])), 1);
  // The second alternative held for all three.
  std::vector<std::string> actions;
  for (const std::string& line : lines) {
    if (line.rfind("events action", 0) == 0) actions.push_back(line);
  }
  EXPECT_EQ(actions.size(), 3u);
}

TEST_F(ProbeEvaluation, OnceRunsOnTheFirstOfConsecutiveCyclesOnly) {
  RunHeader& header = Run({GroupSpec{0, {Holds(1, player::kConditionEveryCycle)}, {Logs(7)}}});
  // Set as the special object's condition sets it when first evaluated.
  SetGroupFlags(player::kGroupOnceWhileTrue);
  std::vector<std::uint32_t> ran;
  for (const std::uint32_t cycle : {10u, 11u, 12u, 14u}) {
    Cycle(header, cycle);
    if (!Actions().empty()) ran.push_back(cycle);
  }
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{10, 14}));
}

TEST_F(ProbeEvaluation, EveryIntervalRunsWhenItsTimeComes) {
  GroupSpec every{0, {Holds(1, player::kConditionEveryCycle)}, {Logs(8)}};
  RunHeader& header = Run({every});
  SetGroupFlags(player::kGroupEveryInterval);
  // Word A: 50 hundredths of a second.
  std::byte* group = frame.events;
  player::Store<std::int32_t>(group + player::kGroupWordA, 50);
  Cycle(header, 1, 1234);
  EXPECT_FALSE(Actions().empty());
  EXPECT_EQ(player::Load<std::int32_t>(group + player::kGroupWordB), 173);
  Cycle(header, 2, 1700);
  EXPECT_TRUE(Actions().empty());
  Cycle(header, 3, 1730);
  EXPECT_FALSE(Actions().empty());
}

TEST_F(ProbeEvaluation, GenerateEventRaisesTheExtensionsConditionAtOnce) {
  // Condition 0 of the extension (-81) sits at index 81; 1 (-82) at 82.
  RecordSpec odd = Odd();
  RunHeader& header = Run({GroupSpec{0, {Holds(1)}, {Logs(9)}}, GroupSpec{0, {odd}, {Logs(10)}}});
  ObjectHeader* object = Object(numbers[0]);
  header.services.generateEvent(object, 0, 5);
  EXPECT_EQ(header.state->eventCode, static_cast<std::int32_t>(player::EventCode(-81, kProbeKind)));
  EXPECT_EQ(Actions(), (std::vector<std::string>{Action(9, numbers[0])}));
  header.services.generateEvent(object, 1, 0);
  EXPECT_EQ(header.state->eventCode, static_cast<std::int32_t>(player::EventCode(-82, kProbeKind)));
  log.Take();
  // Past the extension's conditions nothing is raised.
  header.services.generateEvent(object, 2, 0);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ProbeEvaluation, PushedEventsRunAtTheCyclesEnd) {
  RunHeader& header = Run({GroupSpec{0, {Holds(1)}, {Logs(11)}}});
  header.services.pushEvent(Object(numbers[2]), 0, 0);
  EXPECT_TRUE(log.Take().empty());
  Cycle(header);
  EXPECT_EQ(Actions(), (std::vector<std::string>{Action(11, numbers[2])}));
  Cycle(header);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ProbeEvaluation, WhileTheFrameFadesInOnlyTheStartOfFrameListRuns) {
  RunHeader& header = Run({GroupSpec{0, {Record(-3, -1)}, {Logs(12)}},
                           GroupSpec{0, {Holds(1, player::kConditionEveryCycle)}, {Logs(13)}}});
  header.state->flags |= player::kRunFadingIn;
  Cycle(header, 1);
  // The start-of-frame list ran (its condition holds in the first cycles).
  EXPECT_EQ(Actions(), (std::vector<std::string>{Action(12, numbers[2]), Action(12, numbers[1]), Action(12, numbers[0])}));
  Cycle(header, 2);
  // It was taken (it runs once); nothing else ran.
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(player::SystemEventList(header, -3, 1), nullptr);
  EXPECT_EQ(header.state->events.startOfFrameInFade, 1);
  // The frame resumes after the fade-in and prepares its events again: the
  // start-of-frame list is pending once more, the actions that ran in the
  // fade held back while it runs, and the every-cycle list runs.
  header.state->flags &= ~player::kRunFadingIn;
  ASSERT_EQ(player::Events().PrepareFrameEvents(header), 0);
  ASSERT_NE(player::SystemEventList(header, -3, 1), nullptr);
  Cycle(header, 2);
  EXPECT_EQ(Actions(), (std::vector<std::string>{Action(13, numbers[2]), Action(13, numbers[1]), Action(13, numbers[0])}));
  EXPECT_EQ(header.state->events.startOfFrameInFade, 0);
  const std::byte* action = frame.events + player::kEventGroupHeaderSize + player::kConditionHeaderSize;
  EXPECT_EQ(static_cast<std::uint8_t>(action[player::kRecordFlags]) & player::kActionSuppressed, 0);
}

TEST_F(ProbeEvaluation, EvaluationNestedPastItsDepthRaisesNothing) {
  RunHeader& header = Run({GroupSpec{0, {Holds(1, player::kConditionEveryCycle)}, {Logs(14)}}});
  header.state->events.evaluationDepth = player::kMaxEvaluationDepth;
  Cycle(header);
  EXPECT_TRUE(log.Take().empty());
  header.state->events.evaluationDepth = player::kMaxEvaluationDepth - 1;
  Cycle(header, 5);
  EXPECT_EQ(Actions().size(), 3u);
  EXPECT_EQ(header.state->events.evaluationDepth, player::kMaxEvaluationDepth - 1);
}

TEST_F(ProbeEvaluation, AKeyEndsAPauseThatWaitsForAnyKeyAndRaisesTheResume) {
  RunHeader& header = Run({GroupSpec{0, {Record(-3, -8)}, {Logs(15)}}, GroupSpec{0, {Record(-6, -9)}, {Logs(16)}}});
  player::Globals().runHeader = &header;
  auto& engine = dynamic_cast<player::FrameEventEngine&>(player::Events());
  player::PauseRunningFrame(header);
  header.state->pauseEndKey = -1;
  header.state->cycleCount = 40;
  engine.RaiseKeyPressedEvent('A');
  EXPECT_EQ(header.state->pauseCount, 0u);
  EXPECT_EQ(header.state->pauseEndedCycle, 40);
  EXPECT_EQ(Actions().size(), 3u);
  // Not paused: the key raises its own condition.
  header.state->inactivityTime = 500;
  engine.RaiseKeyPressedEvent('B');
  EXPECT_EQ(header.state->inactivityTime, 0u);
  EXPECT_EQ(header.state->events.triggerParameters[0], 'B');
  // While the frame's events are not prepared, nothing.
  player::Events().FreeEventLists(header);
  player::PauseRunningFrame(header);
  engine.RaiseKeyPressedEvent('A');
  EXPECT_EQ(header.state->pauseCount, 1u);
  player::Globals().runHeader = nullptr;
}

TEST(WindowTriggers, ButtonMessagesGiveTheirClickCodes) {
  const struct {
    UINT message;
    std::int32_t code;
  } cases[] = {{0x201, 0},     {0x207, 1},     {0x204, 2},      {0x203, 0x100},
               {0x209, 0x101}, {0x206, 0x102}, {0x202, -1},     {0x200, -1}};
  for (const auto& c : cases) EXPECT_EQ(player::ClickCodeOf(c.message), c.code) << std::hex << c.message;
}

TEST_F(ProbeEvaluation, AClickRaisesItsCodeThenTheObjectsWhoseBoxHoldsThePoint) {
  FakePlatform platform;
  RunHeader& header = Run({GroupSpec{0, {Record(-6, -7)}, {Logs(30)}}});
  player::Globals().runHeader = &header;
  // Only the second object lies under the mouse (its box: 10 to 19).
  for (const std::int32_t number : numbers) {
    ObjectHeader* object = Object(number);
    object->x = number == numbers[1] ? 14 : 200;
    object->y = 14;
    object->hotSpotX = object->hotSpotY = 4;
    object->width = object->height = 10;
  }
  platform.cursor = {15, 19};
  header.state->inactivityTime = 900;
  player::Events().RaiseMouseClickEvents(WM_RBUTTONDBLCLK);
  EventState& state = header.state->events;
  EXPECT_EQ(header.state->lastClick, 0x102);
  EXPECT_EQ(state.triggerParameters[0], 0x102);
  EXPECT_EQ(header.state->inactivityTime, 0u);
  EXPECT_EQ(static_cast<std::uint32_t>(header.state->eventCode), 0xFFF9FFFAu);
  EXPECT_EQ(state.clickedObject, Object(numbers[1]));
  EXPECT_EQ(state.clickedObjectNumber, numbers[1]);
  EXPECT_EQ(state.triggerParameters[1], 1);
  // The bottom edge is outside the box; with clicks disabled only the
  // inactivity time is cleared.
  state.clickedObject = nullptr;
  platform.cursor = {15, 20};
  player::Events().RaiseMouseClickEvents(WM_LBUTTONDOWN);
  EXPECT_EQ(header.state->lastClick, 0);
  EXPECT_EQ(state.clickedObject, nullptr);
  state.clicksDisabled = 1;
  header.state->inactivityTime = 900;
  player::Events().RaiseMouseClickEvents(WM_MBUTTONDOWN);
  EXPECT_EQ(header.state->lastClick, 0);
  EXPECT_EQ(header.state->inactivityTime, 0u);
  player::Globals().runHeader = nullptr;
}

// A drop handle as the shell hands one over: wide names after the header,
// the last one followed by a second 0.
HGLOBAL DropOf(const std::vector<std::wstring>& names) {
  std::wstring packed;
  for (const std::wstring& name : names) packed += name + L'\0';
  packed += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + packed.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<std::byte*>(drop) + sizeof(DROPFILES), packed.data(), packed.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(ProbeEvaluation, DroppedFilesAreKeptInOneBlockAndRaiseTheirCondition) {
  RunHeader& header = Run({GroupSpec{0, {Record(-1, -15)}, {Logs(31)}}});
  player::Globals().runHeader = &header;
  HGLOBAL drop = DropOf({L"C:\\a.txt", L"b"});
  player::Events().RaiseFilesDroppedEvent(static_cast<HDROP>(drop));
  const EventState& state = header.state->events;
  EXPECT_EQ(state.droppedFileCount, 2);
  ASSERT_NE(state.droppedFiles, nullptr);
  EXPECT_EQ(std::wstring(state.droppedFiles, 11), std::wstring(L"C:\\a.txt\0b\0", 11));
  EXPECT_EQ(header.state->filesDropped, 1);
  EXPECT_EQ(Actions().size(), 3u);
  // While paused, nothing.
  player::PauseRunningFrame(header);
  player::Events().RaiseFilesDroppedEvent(static_cast<HDROP>(drop));
  EXPECT_TRUE(Actions().empty());
  player::ResumeRunningFrame(header);
  GlobalFree(drop);
  player::Globals().runHeader = nullptr;
}

TEST_F(ProbeEvaluation, TheWheelRaisesDownForANegativeDeltaAndUpOtherwise) {
  RunHeader& header = Run({GroupSpec{0, {Record(-6, -12)}, {Logs(32)}}, GroupSpec{0, {Record(-6, -11)}, {Logs(33)}}});
  player::Globals().runHeader = &header;
  header.state->cycleCount = 70;
  const struct {
    WPARAM wheel;
    std::int16_t delta;
    std::int32_t tag;
  } cases[] = {{0xFF880000u, -120, 32}, {0x00780000u, 120, 33}, {0, 0, 33}};
  for (const auto& c : cases) {
    player::Events().RaiseMouseWheelEvent(c.wheel);
    EXPECT_EQ(header.state->events.wheelDelta, c.delta);
    EXPECT_EQ(header.state->events.wheelCycle, 70u);
    const std::vector<std::string> actions = Actions();
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0], Action(c.tag, numbers[2]));
  }
  player::Globals().runHeader = nullptr;
}

TEST_F(ProbeEvaluation, AGroupThatSwapsPositionsTakesASliceOfThePoolForEachRun) {
  // Action 25 of the probe's kind: the group takes a slot per object slot.
  RecordSpec swap = Record(kProbeKind, 25);
  swap.objectInfo = 1;
  RunHeader& header = Run({GroupSpec{0, {Holds(1, player::kConditionEveryCycle)}, {swap}}});
  EXPECT_EQ(player::Load<std::uint16_t>(frame.events + player::kGroupFlags) & player::kGroupSwapsPositions,
            player::kGroupSwapsPositions);
  const EventState& state = header.state->events;
  std::uint8_t* before = header.state->scratchPosition;
  Cycle(header);
  ASSERT_NE(state.swapSlice, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(state.swapSlice), before);
  EXPECT_EQ(state.swapSliceCursor, state.swapSlice);
  EXPECT_EQ(state.swapSliceUsed, 0);
  EXPECT_GE(header.state->scratchPosition - before, static_cast<std::ptrdiff_t>(header.objectCapacity * 4));
  // The next run takes the next slice.
  std::uint32_t* first = state.swapSlice;
  Cycle(header, 2);
  EXPECT_GE(state.swapSlice - first, header.objectCapacity);
}

TEST_F(ProbeEvaluation, ANestedRaiseSharesTheSelectionStampWithTheOuterGroup) {
  // The outer group selects its three objects and acts on one per pass
  // (newest first); its second action raises the extension's second
  // condition on that object, whose group keeps it when its number is odd.
  // The stamp is shared: pass 1 (object 2, even) leaves nothing selected
  // for the nested group, pass 2 (object 1) leaves object 1 selected, and
  // the outer actions then find no object left in that selection, so
  // object 0 is never reached.
  RecordSpec raises = Record(kProbeKind, 82, {WordParameter(2, 1)});
  raises.objectInfo = 1;
  RunHeader& header = Run({GroupSpec{0, {Holds(1, player::kConditionEveryCycle)}, {Logs(40), raises, Logs(41)}},
                           GroupSpec{0, {Odd()}, {Logs(42)}}});
  Cycle(header);
  std::vector<std::string> last;
  std::vector<std::string> nested;
  for (const std::string& line : Actions()) {
    if (line.rfind("events action 0 41 ", 0) == 0) last.push_back(line);
    if (line.rfind("events action 0 42 ", 0) == 0) nested.push_back(line);
  }
  EXPECT_EQ(last, (std::vector<std::string>{Action(41, numbers[2]), Action(41, numbers[1])}));
  EXPECT_EQ(nested, (std::vector<std::string>{Action(42, numbers[1])}));
}

}  // namespace
}  // namespace qvx::test
