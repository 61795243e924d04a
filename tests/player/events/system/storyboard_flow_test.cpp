// The storyboard's flow of frames: the end requests its actions leave (the
// last of a cycle winning), jumps by frame index or number, pauses, the
// frame rate, positions' names, and the conditions on the cycle count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "player/events/system/storyboard_fixture.h"
#include "runner/persistence/input_recorder.h"
#include "runner/persistence/position_prompts.h"
#include "shell/program_state.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::FileNameParameter;
using tools::KeyParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

// Most tests here follow one pattern: reset the request fields or run state, perform an action,
// then compare what it left. Request() reads the end request with its parameter, Holds asks a
// condition in its loop form and Triggered in its raised form, and Integer evaluates an
// expression. The fixture's application outlives a test's locals, so pointers to them are cleared
// before the test ends.
class StoryboardFlow : public StoryboardFixture {};

TEST_F(StoryboardFlow, ActionsLeaveTheirEndRequest) {
  struct Case {
    std::int16_t action;
    std::int32_t request;
  } cases[] = {{0, 1}, {1, 2}, {3, 5}, {4, -2}, {5, 4}, {6, 101}};
  for (const Case& c : cases) {
    header.endRequest = 0;
    // Starting from 77 shows that each of these actions writes 0 to the parameter instead of
    // leaving an old jump target there.
    header.state->endParameter = 77;
    Perform(c.action);
    EXPECT_EQ(Request(), std::make_pair(c.request, 0)) << c.action;
  }
}

TEST_F(StoryboardFlow, ALaterRequestOfTheCycleReplacesAnEarlierOne) {
  Perform(2, {Number(7)});
  // A jump by number stores the number less one with bit 0x8000 set: 7 becomes 0x8006. The bit
  // tells it from a jump by index, which stores the plain index.
  EXPECT_EQ(Request(), std::make_pair(3, 0x8006));
  Perform(0);
  EXPECT_EQ(Request(), std::make_pair(1, 0));
  Perform(4);
  // Requests have no ranking: the jump replaces the request of action 4 just as action 0 replaced
  // a jump before.
  Perform(2, {Number(2)});
  EXPECT_EQ(Request(), std::make_pair(3, 0x8001));
}

TEST_F(StoryboardFlow, JumpByNumberOnlyFromOneTo4096) {
  struct Case {
    std::int32_t number;
    std::int32_t request, parameter;
  } cases[] = {{1, 3, 0x8000}, {2, 3, 0x8001}, {4096, 3, 0x8FFF}, {0, 0, -1}, {4097, 0, -1}, {-1, 0, -1}};
  for (const Case& c : cases) {
    header.endRequest = 0;
    // No accepted jump stores -1, so finding it afterwards proves that a refused number wrote
    // neither field. The highest accepted number, 4096, gives 0x8000 + 4095 = 0x8FFF.
    header.state->endParameter = -1;
    Perform(2, {Number(c.number)});
    EXPECT_EQ(Request(), std::make_pair(c.request, c.parameter)) << c.number;
  }
}

TEST_F(StoryboardFlow, JumpByIndexOnlyToAFrameTheTableHolds) {
  // Slots 0 and 2 hold frames, slot 1 none.
  std::uint16_t handles[] = {0, 0xFFFF, 2};
  application.frameHandles = handles;
  application.frameHandleCount = 3;
  struct Case {
    // Index 1 is inside the table but its slot holds 0xFFFF, which marks it empty; index 3 is the
    // first one past the end. Both must leave the request untouched.
    std::int32_t index;
    std::int32_t request, parameter;
  } cases[] = {{0, 3, 0}, {2, 3, 2}, {1, 0, -1}, {3, 0, -1}, {0xFFFF, 0, -1}, {0x7FFF, 0, -1}};
  for (const Case& c : cases) {
    header.endRequest = 0;
    header.state->endParameter = -1;
    // The parameter's kind selects the jump: a word of kind 26 is an index, while the expression
    // that Number builds is a frame number.
    Perform(2, {WordParameter(26, c.index)});
    EXPECT_EQ(Request(), std::make_pair(c.request, c.parameter)) << c.index;
  }
  // Without a table nothing is asked.
  application.frameHandles = nullptr;
  header.endRequest = 0;
  // The count is still 3 here, so the missing table itself has to stop the lookup, not the range
  // check.
  Perform(2, {WordParameter(26, 0)});
  EXPECT_EQ(header.endRequest, 0);
  application.frameHandleCount = 0;
}

TEST_F(StoryboardFlow, PausesSetTheKeyThatEndsThem) {
  // Action 17 stores its key, action 3 leaves the stored key alone, and action 18 stores -1 in its
  // place. All three leave request 5.
  State().pauseEndKey = 0;
  Perform(17, {KeyParameter(VK_SPACE)});
  EXPECT_EQ(State().pauseEndKey, VK_SPACE);
  EXPECT_EQ(header.endRequest, 5);
  // A plain pause keeps the key an earlier one left.
  header.endRequest = 0;
  Perform(3);
  EXPECT_EQ(State().pauseEndKey, VK_SPACE);
  EXPECT_EQ(header.endRequest, 5);
  header.endRequest = 0;
  // Cleared first so that the 1 read below can only come from action 18.
  State().buttonsReleased = 0;
  Perform(18);
  EXPECT_EQ(State().pauseEndKey, -1);
  EXPECT_EQ(State().buttonsReleased, 1) << "no button is down";
  EXPECT_EQ(header.endRequest, 5);
}

// The start time is moved so that the frames already counted fit the new rate: now less
// frameNumber * 1000 / rate. For 30 frames at 50 per second that is 600 ms. Without the shift, a
// new rate would make the frame seem far ahead or behind.
TEST_F(StoryboardFlow, FrameRateKeepsTheFramesCountedOnTime) {
  ApplicationRecord top{};
  top.header.frameRate = 60;
  application.parent = &top;
  application.header.frameRate = 60;
  State().frameNumber = 30;
  platform.now = 100000;
  struct Case {
    std::int32_t rate;
    std::uint32_t topRate;
    std::uint32_t startTime;
  } cases[] = {
      {50, 50, 100000 - 600},
      {1000, 1000, 100000 - 30},
      {1, 1, 100000 - 30000},
      // 30 frames at 7 per second: 4285.7 ms, truncated.
      {7, 7, 100000 - 4285},
      // Out of range: nothing changes.
      {0, 7, 100000 - 4285},
      {1001, 7, 100000 - 4285},
      {-50, 7, 100000 - 4285},
  };
  // The cases build on each other: the out-of-range rates expect the rate and start time that the
  // 7 before them left.
  for (const Case& c : cases) {
    Perform(16, {Number(c.rate)});
    EXPECT_EQ(top.header.frameRate, c.topRate) << c.rate;
    // The rate goes to the topmost application, but the start time is kept in the application that
    // runs the frame.
    EXPECT_EQ(application.frameStartTime, c.startTime) << c.rate;
  }
  EXPECT_EQ(application.header.frameRate, 60u) << "the topmost application's rate is the one in force";
  application.parent = nullptr;
}

// The cases run in sequence, since the empty name in the second relies on the name kept by the
// first. The number is stored even when the name is empty, and -1 and 0 are taken as they come.
TEST_F(StoryboardFlow, PositionActionsKeepAnOwnedNameAndTheirNumber) {
  struct Case {
    std::int16_t action;
    tools::ParameterSpec name;
    std::int32_t number;
    const wchar_t* kept;
    std::int32_t request;
    std::uint16_t saveRequest;
  } cases[] = {
      {28, Text(L"first.zpp"), 3, L"first.zpp", 0, 8},
      // An empty name keeps the one before.
      {29, Text(L""), 4, L"first.zpp", 9, 0},
      {30, FileNameParameter(63, L"C:\\saves\\second"), -1, L"C:\\saves\\second", 7, 0},
      {29, ExpressionParameter(45, Tokens(L"\"th\" + \"ird\"")), 0, L"third", 9, 0},
  };
  for (const Case& c : cases) {
    header.endRequest = 0;
    State().saveRequest = 0;
    {
      // The record goes before the name is read back.
      std::vector<std::uint8_t> bytes = tools::EncodeRecord(Record(kStoryboard, c.action, {c.name, Number(c.number)}),
                                                            tools::StringWidth::Wide);
      SystemFixture::Act(reinterpret_cast<std::byte*>(bytes.data()));
      // Overwriting the record exposes a name that was kept as a pointer into it: the comparison
      // below would then read 0xCD bytes instead of the text.
      std::fill(bytes.begin(), bytes.end(), 0xCD);
    }
    ASSERT_NE(State().positionFileName, nullptr);
    EXPECT_STREQ(State().positionFileName, c.kept) << c.action;
    EXPECT_EQ(State().positionNumber, c.number) << c.action;
    EXPECT_EQ(header.endRequest, c.request) << c.action;
    // Action 28 leaves a save request and no end request, while 29 and 30 leave only an end
    // request, 9 and 7.
    EXPECT_EQ(State().saveRequest, c.saveRequest) << c.action;
  }
}

TEST_F(StoryboardFlow, ThePositionFileChosenIsTheOneTheActionsNamed) {
  // The prompt is handed only the application, so the test links that to the run header through
  // the current frame; the fixture sets just the opposite links.
  application.currentFrame = &frame;
  frame.runHeader = &header;
  Perform(28, {Text(L"C:\\saves\\slot"), Number(2)});
  player::ChosenPositionFile chosen;
  ASSERT_TRUE(player::AskPositionFileToSave(application, chosen));
  // The action's name had no extension, and the prompt adds .zpp to it.
  EXPECT_EQ(chosen.name, L"C:\\saves\\slot.zpp");
  EXPECT_EQ(chosen.number, 2);
  EXPECT_TRUE(platform.fileDialogs.empty()) << "no dialog is shown";
  application.currentFrame = nullptr;
  frame.runHeader = nullptr;
}

TEST_F(StoryboardFlow, PlaybackStartsOnlyWithoutARecorder) {
  // A file that cannot be read leaves the run without a recorder.
  Perform(31, {FileNameParameter(63, L"Z:\\no\\such\\recording")});
  EXPECT_EQ(State().recorder, nullptr);
  EXPECT_EQ(State().recorderMode, player::kRecorderNone);
  // A made-up address that must not be followed: the action may only see that a recorder is
  // present and leave it and the mode alone.
  auto* recording = reinterpret_cast<player::InputRecorder*>(0x10);
  State().recorder = recording;
  Perform(31, {Text(L"Z:\\no\\such\\recording")});
  EXPECT_EQ(State().recorder, recording);
  EXPECT_EQ(State().recorderMode, player::kRecorderNone);
  // Cleared so that teardown does not meet the made-up address.
  State().recorder = nullptr;
}

TEST_F(StoryboardFlow, StartOfFrameHoldsForTheFirstThreeCycles) {
  const RecordSpec start = Record(kStoryboard, -1);
  for (const std::uint32_t cycle : {0u, 1u, 2u, 3u, 4u, 1000u}) {
    // Counts 0, 1 and 2 hold and 3 is the first that does not, in the loop form and the raised
    // form alike.
    State().cycleCount = cycle;
    EXPECT_EQ(Holds(start), cycle < 3) << cycle;
    EXPECT_EQ(Triggered(start), cycle < 3) << cycle;
  }
}

TEST_F(StoryboardFlow, JustSavedLoadedAndPauseEndedHoldTheCycleAfter) {
  RecordSpec saved = Record(kStoryboard, -10);
  RecordSpec loaded = Record(kStoryboard, -9);
  RecordSpec notSaved = saved;
  notSaved.negated = true;
  const RecordSpec pauseEnded = Record(kStoryboard, -8);
  // As a run starts (-3), no cycle count matches.
  State().positionSavedCycle = player::kNoPositionSaved;
  State().positionLoadedCycle = player::kNoPositionSaved;
  for (const std::uint32_t cycle : {0u, 1u, 2u, 100u}) {
    State().cycleCount = cycle;
    EXPECT_FALSE(Holds(saved)) << cycle;
    EXPECT_FALSE(Holds(loaded)) << cycle;
    EXPECT_TRUE(Holds(notSaved)) << cycle;
  }
  // Saving at 5 and loading at 6 give the two conditions different cycles, 6 and 7, so a mix-up of
  // the two fields would show. Each holds for that single cycle.
  State().positionSavedCycle = 5;
  State().positionLoadedCycle = 6;
  State().pauseEndedCycle = 5;
  struct Case {
    std::uint32_t cycle;
    bool saved, loaded;
  } cases[] = {{5, false, false}, {6, true, false}, {7, false, true}, {8, false, false}};
  for (const Case& c : cases) {
    State().cycleCount = c.cycle;
    EXPECT_EQ(Holds(saved), c.saved) << c.cycle;
    EXPECT_EQ(Triggered(saved), c.saved) << c.cycle;
    EXPECT_EQ(Holds(notSaved), !c.saved) << c.cycle;
    EXPECT_EQ(Holds(loaded), c.loaded) << c.cycle;
    // The end of a pause holds in the loop form the cycle after; raised,
    // it always holds.
    EXPECT_EQ(Holds(pauseEnded), c.cycle == 6) << c.cycle;
    EXPECT_TRUE(Triggered(pauseEnded));
  }
}

TEST_F(StoryboardFlow, EventsOfTheFrameCycleHoldOnlyWhenRaised) {
  struct Case {
    std::int16_t number;
    bool raised, looped;
  } cases[] = {{-2, true, true}, {-3, false, false}, {-4, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Triggered(Record(kStoryboard, c.number)), c.raised) << c.number;
    EXPECT_EQ(Holds(Record(kStoryboard, c.number)), c.looped) << c.number;
  }
}

TEST_F(StoryboardFlow, FrameExpressions) {
  application.currentFrameIndex = 4;
  State().players = 3;
  frame.backgroundColour = 0x00123456;
  // Expression 0 gives the index counted from 0 and expression 8 the frame number counted from 1.
  // The size that follows is the frame's 640 x 480, not the 320 x 240 window.
  EXPECT_EQ(Integer(0), 4);
  EXPECT_EQ(Integer(8), 5);
  EXPECT_EQ(Integer(1), 3);
  EXPECT_EQ(Integer(6), 640);
  EXPECT_EQ(Integer(7), 480);
  EXPECT_EQ(Integer(13), 0x00123456);
}

// The rate is 10000 divided by the sum of the ten durations, truncated: ten of 20 ms make 200 and
// give 50, and ten of 5000 ms give 0.
TEST_F(StoryboardFlow, MeasuredFrameRateOverTheLastTenFrames) {
  struct Case {
    std::uint32_t each;
    std::int32_t rate;
  } cases[] = {
      {20, 50},
      {16, 62},   // 10000 / 160
      {1, 1000},
      {1000, 1},
      {5000, 0},
      // Nothing measured yet: no rate rather than a division by zero.
      {0, 0},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(State().cycleDurations), std::end(State().cycleDurations), c.each);
    EXPECT_EQ(Integer(10), c.rate) << c.each;
  }
  std::fill(std::begin(State().cycleDurations), std::end(State().cycleDurations), 0u);
  // A single measured cycle still counts as ten frames: 10000 / 40 = 250. Only a sum of zero gives
  // no rate.
  State().cycleDurations[3] = 40;
  EXPECT_EQ(Integer(10), 250);
}

TEST_F(StoryboardFlow, DisplayModeFromTheModeWord) {
  // The mode word is global and outlives the test, so it is saved here and put back at the end.
  const std::uint16_t kept = player::Globals().displayMode;
  struct Case {
    std::uint16_t mode;
    std::int32_t reported;
  } cases[] = {{0x0000, 1}, {0x0003, 1}, {0x0013, 8}, {0x0093, 4}, {0x0080, 1}};
  for (const Case& c : cases) {
    player::Globals().displayMode = c.mode;
    EXPECT_EQ(Integer(14), c.reported) << c.mode;
    // No surface to ask: no driver version.
    EXPECT_EQ(Integer(15), 0) << c.mode;
  }
  player::Globals().displayMode = kept;
}

}  // namespace
}  // namespace qvx::test
