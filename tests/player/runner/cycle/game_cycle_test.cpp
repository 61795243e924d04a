/*
 * Drives the game cycle on a fake clock with fake keys and joysticks, and checks which cycles run,
 * which controls are read and which events come out. Each GameCycle test calls Start() to build a
 * run header at the fake time, then moves platform.now and calls RunGameCycle for a bare step, or
 * RunFrameCycle when the wait that pumps window messages matters too. RecordingEvents takes the
 * engine's calls and keeps them, and the remaining results are read from the run header and its
 * state. The objects used by the last test are globals, because the per-object routines receive
 * nothing but an object pointer.
 */
#include "runner/cycle/game_cycle.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "events/event_engine.h"
#include "player/runner/header/run_header_fixture.h"
#include "player/shell/test_window.h"
#include "runner/cycle/frame_pause.h"
#include "runner/cycle/joysticks.h"
#include "runner/cycle/player_input.h"
#include "runner/state/run_state.h"
#include "shell/frame_wait.h"

namespace qvx::player {
namespace {

// Records what the run raises, in order.
class RecordingEvents : public EventsWithoutLists {
 public:
  // Both kinds of event share this record, so a test must look at code before it reads player or
  // changed.
  struct Raised {
    std::uint32_t code;  // 0 for the control event
    std::int32_t argument;
    std::int32_t player;
    std::uint8_t changed;
  };

  // A storyboard event comes with no player and no change mask, so -1 and 0 fill those fields.
  void RaiseStoryboardEvent(RunHeader&, std::uint32_t code) override { raised.push_back({code, 1, -1, 0}); }
  // The player and the changed controls are not arguments but sit in the run state, so they are
  // copied during the call. A second event in the same cycle, for another player, finds other
  // values there.
  void RaiseControlEvent(RunHeader& header, std::int32_t argument) override {
    raised.push_back({0, argument, header.state->controlEventPlayer, header.state->controlEventChanged});
  }
  void RunCycleEvents(RunHeader&) override { ++cyclePasses; }
  void FreeTemporaryStrings(RunHeader&) override { ++stringReleases; }

  int Count(std::uint32_t code) const {
    int count = 0;
    for (const Raised& r : raised) count += r.code == code;
    return count;
  }

  std::vector<Raised> raised;
  int cyclePasses = 0;
  int stringReleases = 0;

 private:
  // Declared last so that the list and the counters exist before the engine is installed, and are
  // still alive when the scope ends.
  ScopedEventEngine scope_{*this};
};

// A frame whose window is active, so that controls are read; its
// application starts at time 0 at 60 frames per second with keyboard
// controls for players 1 and 2.
class GameCycle : public test::RunHeaderFixture {
 protected:
  GameCycle() {
    window_ = std::make_unique<test::TestWindow>(L"QvxGameCycleFrame", WindowProcedure);
    // The window must be shown and active before a cycle runs, because controls read as 0 while
    // another window is active.
    ShowWindow(window_->handle, SW_SHOW);
    SetActiveWindow(window_->handle);
    application.frameWindow = window_->handle;
    // One period lasts 1000 / 60, about 16.7 ms, which is why the tests move the clock to 17 to
    // make exactly one more cycle due.
    application.header.frameRate = 60;
    PlayerControls& controls = application.header.playerControls;
    controls.types[0] = controls.types[1] = kControlKeyboard;
    // The index is the control's place in the key table: 0 is up, 1 is down and 4 is fire 1.
    // Player 1 therefore goes up with 'A' and down with 'B', and player 2 fires with 'K' + 4,
    // which is 'O'.
    for (int k = 0; k < kControlKeyCount; ++k) {
      controls.keys[0][k] = static_cast<std::uint16_t>('A' + k);
      controls.keys[1][k] = static_cast<std::uint16_t>('K' + k);
    }
  }
  // The body runs before the members are destroyed, so the window and the recording engine still
  // exist while the tables are freed.
  ~GameCycle() override {
    FreeRunStateTables(application, true);
    g_requestOnMessage = 0;
  }

  // Creates and starts the run header at the current time.
  RunHeader& Start() {
    InitApplicationRunState(application);
    RunHeader& header = MakeRunHeader();
    InitRunHeader(header);
    return header;
  }

  // Posting kSetRequest to the frame window sets that end request when
  // the message is handled.
  static constexpr UINT kSetRequest = WM_APP + 1;
  static inline std::int16_t g_requestOnMessage = 0;
  // Lets a test set an end request at the moment messages are pumped, not before the cycle starts.
  // The request travels in wParam and is cut to 16 bits.
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSetRequest) {
      // The run header is looked up when the message arrives, so a message handled while none is
      // current changes nothing.
      if (RunHeader* header = Globals().runHeader) header->endRequest = static_cast<std::int16_t>(wParam);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  RecordingEvents events;

 private:
  std::unique_ptr<test::TestWindow> window_;
};

// At 100 ms six periods of 16.7 ms have passed, but only three are made up: the count goes from 1
// to 4 and the other three are dropped for good.
TEST_F(GameCycle, FixedSpeedCatchesUpAtMostThreeTicksAndDropsTheRest) {
  RunHeader& header = Start();
  RunHeaderState& state = State(header);
  state.flags |= kRunFixedSpeed;
  RunGameCycle(header);
  ASSERT_EQ(state.cycleCount, 1u) << "the first cycle runs at once";

  platform.now = 100;  // six frame periods later
  // The display pass shows the window once it has drawn the frame's
  // first picture: a pass sets the flag.
  std::vector<std::uint8_t> displayed;
  // Five calls are two more than the catch-up needs, which shows that the last two run nothing.
  // The flag is cleared before each call so that it reports that call alone.
  for (int call = 0; call < 5; ++call) {
    state.windowUpdated = 0;
    RunGameCycle(header);
    displayed.push_back(state.windowUpdated);
  }
  EXPECT_EQ(state.cycleCount, 4u) << "three catch-up cycles, then none due";
  EXPECT_EQ(displayed, (std::vector<std::uint8_t>{0, 0, 1, 0, 0})) << "only the last catch-up cycle displays";

  // 117 ms is just past the seventh period (116.7 ms), so one cycle is due and the second call
  // finds none.
  platform.now = 117;  // the next period
  RunGameCycle(header);
  RunGameCycle(header);
  EXPECT_EQ(state.cycleCount, 5u) << "the lag beyond three ticks is not made up";
}

TEST_F(GameCycle, TopLevelApplicationsRunOneCyclePerPeriodSubApplicationsOnePerStep) {
  ApplicationRecord top{};
  top.header.frameRate = 60;
  for (bool sub : {false, true}) {
    // A null parent makes the application top-level. The clock stands still between the two calls
    // below, so a second cycle can only come from the sub-application's rule.
    application.parent = sub ? &top : nullptr;
    RunHeader& header = Start();
    platform.now = 0;
    RunGameCycle(header);
    RunGameCycle(header);
    EXPECT_EQ(State(header).cycleCount, sub ? 2u : 1u) << "sub-application " << sub;
    // The run header is freed inside the loop because the next pass calls Start() again on the
    // same frame.
    FreeRunHeader(frame);
  }
}

// Player 3 has a working joystick with a button down, so its 0 comes from the player mask and not
// from missing input.
TEST_F(GameCycle, ControlsAreMaskedByThePlayersTheFrameHas) {
  application.header.playerControls.types[2] = kControlJoystick1;
  platform.joysticks[0].plugged = true;
  platform.joysticks[0].capabilities.wXmax = 1000;
  platform.joysticks[0].capabilities.wYmax = 1000;
  platform.joysticks[0].buttons = 1;
  platform.keysDown['A'] = true;  // player 1 up
  platform.keysDown['K' + 4] = true;  // player 2 fire 1
  RunHeader& header = Start();
  ASSERT_EQ(GetActiveWindow(), header.frameWindow);
  RunGameCycle(header);
  EXPECT_EQ(header.controls[0], kControlUp);
  EXPECT_EQ(header.controls[1], kControlFire1);
  EXPECT_EQ(header.controls[2], 0) << "the frame has two players";
  EXPECT_EQ(header.controls[3], 0);
}

// The key stays down throughout, so the active window is the only difference from a cycle that
// would report player 1 going up.
TEST_F(GameCycle, NoControlsWhileAnotherWindowIsActive) {
  platform.keysDown['A'] = true;
  RunHeader& header = Start();
  test::TestWindow other(L"QvxGameCycleOther");
  ShowWindow(other.handle, SW_SHOW);
  SetActiveWindow(other.handle);
  RunGameCycle(header);
  EXPECT_EQ(header.controls[0], 0);
}

// The range is minimum x 100, maximum x 500, minimum y 1000, maximum y 2000. A quarter of the x
// span is 100, so left reaches up to 200 and right begins at 400; both limits count as a
// direction. The y value 1500 is the middle and gives none. For x = 50 the unsigned difference 50
// - 100 wraps to a huge number, which lands beyond three quarters and reads as right.
TEST(JoystickControls, QuartersOfTheRangeGiveDirections) {
  test::FakePlatform platform;
  platform.joysticks[1].plugged = true;
  JoystickRangeOf(1) = {100, 500, 1000, 2000};
  const struct {
    DWORD x, y, buttons;
    std::uint8_t bits;
  } cases[] = {
      {100, 1500, 0, kControlLeft},   // minimum x
      {200, 1500, 0, kControlLeft},   // a quarter
      {201, 1500, 0, 0},
      {399, 1500, 0, 0},
      {400, 1500, 0, kControlRight},  // exactly three quarters
      {300, 1000, 0, kControlUp},
      {300, 2000, 0, kControlDown},
      {300, 1500, 0x3, kControlFire1 | kControlFire2},
      {300, 1500, 0x10, 0},           // button 5 has no bit
      {50, 1500, 0, kControlRight},   // below the minimum wraps far right
  };
  for (const auto& c : cases) {
    platform.joysticks[1].x = c.x;
    platform.joysticks[1].y = c.y;
    platform.joysticks[1].buttons = c.buttons;
    EXPECT_EQ(JoystickControlBits(1), c.bits) << c.x << "," << c.y << " buttons " << c.buttons;
  }
  EXPECT_EQ(JoystickControlBits(2), 0) << "unplugged";
}

// Directions and fire buttons are reported differently: a change of direction gives one event, and
// a fire button gives an event for the player who pressed it.
TEST_F(GameCycle, DirectionsRaiseTheControlEventOnceFireButtonsPerPlayer) {
  RunHeader& header = Start();
  platform.keysDown['A'] = true;  // player 1 up
  RunGameCycle(header);
  ASSERT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(events.raised[0].argument, 0);

  events.raised.clear();
  platform.now = 17;
  // Releasing up and pressing down in the same cycle makes two changed bits but a single event,
  // whose mask holds both.
  platform.keysDown['A'] = false;
  platform.keysDown['B'] = true;      // player 1 down
  platform.keysDown['K' + 4] = true;  // player 2 fire 1
  RunGameCycle(header);
  ASSERT_EQ(events.raised.size(), 2u);
  EXPECT_EQ(events.raised[0].player, 0);
  EXPECT_EQ(events.raised[0].changed, kControlUp | kControlDown);
  EXPECT_EQ(events.raised[1].player, 1);
  EXPECT_EQ(events.raised[1].changed, kControlFire1);
  EXPECT_EQ(static_cast<std::uint32_t>(State(header).eventCode), kPlayerControlChanged);
  for (const auto& raised : events.raised) EXPECT_EQ(raised.argument, 1);
}

TEST_F(GameCycle, RequestFourRaisesFrameEndOnlyWhenACycleSetsIt) {
  RunHeader& header = Start();
  // Set while the frame-rate wait pumps messages.
  PostMessageW(header.frameWindow, kSetRequest, 4, 0);
  // The request arrives during the wait, so it is returned to the caller although no storyboard
  // event was raised for it.
  EXPECT_EQ(RunFrameCycle(application), 4);
  EXPECT_EQ(events.Count(kFrameEndRequested), 0);
  EXPECT_EQ(events.stringReleases, 1);

  // Set by the cycle itself: the storyboard hears of it at the cycle's end.
  header.endRequest = 0;
  // Moves to the next period, so that a cycle is due and RunCycleEvents gets called.
  platform.now = 17;
  struct SetDuringCycle final : RecordingEvents {
    void RunCycleEvents(RunHeader& header) override { header.endRequest = 4; }
  };
  {
    // Its base installs it as the event engine while this block lasts, so the events of this cycle
    // are counted in during and not in the fixture's events.
    SetDuringCycle during;
    EXPECT_EQ(RunFrameCycle(application), 4);
    EXPECT_EQ(during.Count(kFrameEndRequested), 1);
  }
}

// Unlike request 4, a request of 100 that arrives during the wait still raises the frame's end,
// and the application's end as well.
TEST_F(GameCycle, QuitRequestsRaiseTheEndOfTheApplication) {
  RunHeader& header = Start();
  PostMessageW(header.frameWindow, kSetRequest, 100, 0);
  EXPECT_EQ(RunFrameCycle(application), 100);
  EXPECT_EQ(events.Count(kFrameEndRequested), 1) << "raised after the wait";
  EXPECT_EQ(events.Count(kApplicationEnding), 1);
}

TEST_F(GameCycle, APauseRequestPausesAndTheFrameGoesOn) {
  RunHeader& header = Start();
  PostMessageW(header.frameWindow, kSetRequest, 5, 0);
  // The pause request is used up here: the caller gets 0, so the frame continues, and endRequest
  // is cleared so that it does not pause again.
  EXPECT_EQ(RunFrameCycle(application), 0);
  EXPECT_EQ(header.endRequest, 0);
  EXPECT_EQ(State(header).pauseCount, 1u);
  const std::uint32_t cycles = State(header).cycleCount;
  // Half a second is about 30 periods, so an unpaused run would certainly have a cycle due.
  platform.now += 500;
  RunGameCycle(header);
  EXPECT_EQ(State(header).cycleCount, cycles) << "no cycle while paused";
}

// Pauses nest by a count, and only the resume that brings it to 0 adjusts the clock. The pause
// lasts from 1050 to 3050, so the run's start moves on by 2000 ms and the time away does not count
// as played.
TEST_F(GameCycle, PausedTimeIsTakenOutOfTheRun) {
  platform.now = 1000;
  application.frameStartTime = 1000;
  RunHeader& header = Start();
  RunHeaderState& state = State(header);
  RunGameCycle(header);
  const std::uint32_t runStart = state.runStartTime;
  platform.now = 1050;  // three periods after the first cycle
  PauseRunningFrame(header);
  PauseRunningFrame(header);
  EXPECT_EQ(state.pauseFrames, 3u);
  platform.now = 3050;
  ResumeRunningFrame(header);
  EXPECT_EQ(state.runStartTime, runStart) << "still paused once";
  ResumeRunningFrame(header);
  EXPECT_EQ(state.pauseCount, 0u);
  EXPECT_EQ(state.runStartTime, runStart + 2000);
  EXPECT_EQ(state.frameNumber, FramesElapsed() - 3);
  // A resume without a pause must leave the count at 0, or the unsigned value would wrap and the
  // frame would look paused.
  ResumeRunningFrame(header);
  EXPECT_EQ(state.pauseCount, 0u) << "not below 0";
}

// The movements' time factor is the frame's multiplier over the cycle's
// duration in seconds; a frame without one moves by cycles (0).
TEST_F(GameCycle, TheTimeFactorScalesTheFramesMultiplierByTheCyclesDuration) {
  platform.now = 1000;
  application.frameStartTime = 1000;
  frame.movementTimeMultiplier = 60;
  RunHeader& header = Start();
  RunHeaderState& state = State(header);
  RunGameCycle(header);
  platform.now = 1050;
  RunGameCycle(header);
  EXPECT_EQ(state.lastCycleDuration, 50u);
  // The second cycle comes 50 ms after the first, so the factor is 60 * 50 / 1000 = 3.
  EXPECT_DOUBLE_EQ(state.timeFactor, 60 * 50 / 1000.0);
  frame.movementTimeMultiplier = 0;
  platform.now = 1100;
  RunGameCycle(header);
  EXPECT_EQ(state.timeFactor, 0.0);
}

TEST_F(GameCycle, AJoystickButtonEndsAPauseThatWaitsForAnyKey) {
  application.header.playerControls.types[0] = kControlJoystick1;
  platform.joysticks[0].plugged = true;
  platform.joysticks[0].buttons = 1;  // held from before the pause
  RunHeader& header = Start();
  RunHeaderState& state = State(header);
  RunGameCycle(header);
  platform.now = 17;  // a period later: a cycle is due when the pause ends
  PauseRunningFrame(header);
  // -1 lets any key end the pause, and a joystick button counts as one.
  state.pauseEndKey = -1;
  const std::uint32_t cycles = state.cycleCount;
  // The button is first still held, then released, then left alone. None of these is a new press,
  // so the pause stays although a period passes each time.
  for (DWORD buttons : {1, 0, 0}) {
    platform.joysticks[0].buttons = buttons;
    platform.now += 17;
    RunGameCycle(header);
  }
  EXPECT_EQ(state.pauseCount, 1u) << "a button held over the pause does not end it";
  EXPECT_EQ(events.Count(kPauseEndedByJoystick), 0);
  // A different button goes down after all were up, which is the fresh press that ends the pause.
  platform.joysticks[0].buttons = 2;
  platform.now += 17;
  RunGameCycle(header);
  EXPECT_EQ(state.pauseCount, 0u);
  EXPECT_EQ(events.Count(kPauseEndedByJoystick), 1);
  EXPECT_EQ(state.cycleCount, cycles + 1) << "the cycle of the press runs";
  // Holds the cycle count from before the cycle of the press, so it is one less than cycleCount
  // now.
  EXPECT_EQ(state.pauseEndedCycle, static_cast<std::int32_t>(cycles));
}

// An object whose per-frame routine can bring a new object in ahead of
// the loop, as creation does.
struct LoopObject {
  // Must stay the first member: the routines get an ObjectHeader pointer and cast it back to
  // LoopObject.
  ObjectHeader header{};
  int calls = 0;
};

LoopObject g_objects[3];

std::int32_t QVX_STDCALL CountCall(ObjectHeader* object) {
  ++reinterpret_cast<LoopObject*>(object)->calls;
  return 0;
}

// Does the bookkeeping of a creation by hand: it fills slot 5, raises the live count and tells the
// running loop through loopCorrection that one more object lies ahead. A filled slot 5 makes later
// calls do nothing more.
std::int32_t QVX_STDCALL CreateAhead(ObjectHeader* object) {
  CountCall(object);
  RunHeader& header = *object->runHeader;
  if (header.objects[5].object) return 0;
  header.objects[5] = {&g_objects[2].header, CountCall};
  ++header.liveObjects;
  ++header.state->loopCorrection;
  return 0;
}

TEST_F(GameCycle, ObjectsMadeAheadOfTheLoopRunInTheSameCycle) {
  RunHeader& header = Start();
  for (int i = 0; i < 3; ++i) {
    g_objects[i] = LoopObject{};
    g_objects[i].header.runHeader = &header;
    // The number must match the slot: objects 0, 1 and 2 go to slots 0, 2 and 5, which leaves gaps
    // for the loop to pass over.
    g_objects[i].header.number = static_cast<std::int16_t>(i == 2 ? 5 : i * 2);
    g_objects[i].header.creationNumber = 1;
  }
  std::uint32_t handled[] = {7, 0};
  g_objects[0].header.currentHandled = handled;
  header.objects[0] = {&g_objects[0].header, CreateAhead};
  // This object has no routine but is still one of the two live objects.
  header.objects[2] = {&g_objects[1].header, nullptr};
  header.liveObjects = 2;
  RunGameCycle(header);
  EXPECT_EQ(g_objects[0].calls, 1);
  EXPECT_EQ(g_objects[2].calls, 1) << "created ahead of the loop";
  EXPECT_EQ(g_objects[0].header.previousHandled, handled) << "the cycle's handled list becomes the previous one";
  EXPECT_EQ(g_objects[0].header.currentHandled, nullptr);
  // The slots point at global objects, so they are emptied and the live count reset before the
  // fixture tears the run header down.
  for (ObjectSlot& slot : std::span(header.objects, 6)) slot = ObjectSlot{};
  header.liveObjects = 0;
}

}  // namespace
}  // namespace qvx::player
