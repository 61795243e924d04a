// A written frame's events prepared and run by the engine in force, over
// objects of the events probe (support/probe_extension.cpp), whose
// conditions and actions log what they are called with: every-cycle groups
// narrowing and acting, an OR group, a deactivated group, restrictions,
// and groups raised by the extension services.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/evaluation/event_evaluation.h"
#include "events/event_engine.h"
#include "events/frame_event_engine.h"
#include "runner/cycle/frame_pause.h"
#include "shell/program_state.h"
#include "events/preparation/prepared_events.h"
#include "player/objects/object_fixture.h"
#include "runner/frames/frame_events.h"
#include "runner/header/run_services.h"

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
  Cycle(header, 2);
  // The start-of-frame list was taken (it runs once); nothing else ran.
  EXPECT_TRUE(Actions().empty());
  EXPECT_EQ(player::SystemEventList(header, -3, 1), nullptr);
  EXPECT_EQ(header.state->events.startOfFrameInFade, 1);
  // The frame resumes after the fade-in and prepares its events again: the
  // start-of-frame list is pending once more, its actions held back only
  // while it runs, and the every-cycle list runs.
  header.state->flags &= ~player::kRunFadingIn;
  ASSERT_EQ(player::Events().PrepareFrameEvents(header), 0);
  ASSERT_NE(player::SystemEventList(header, -3, 1), nullptr);
  Cycle(header, 3);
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

}  // namespace
}  // namespace qvx::test
