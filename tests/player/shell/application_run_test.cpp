/*
 * Drives an application through its run states with scripted hooks and checks the order of the
 * recorded calls. BeginApplicationRun prepares the record, repeated StepApplication calls move it
 * through start, fade-in, frame cycles, fade-out and exit, and EndApplicationRun closes the run.
 * One step can pass through several states, and it returns 0 once the application quits.
 * Modal-loop steps run a cycle from inside another message loop, under tighter conditions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/shell/test_application.h"
#include "shell/application_run.h"
#include "shell/frame_wait.h"
#include "shell/modal_loop.h"

namespace qvx::player {
namespace {

using Calls = std::vector<std::string>;
// The calls of the start step in their fixed order; the tests that check a whole run put their own
// calls after these.
const Calls kStartCalls = {"InitApplicationRunState", "NotifyExtensionsStartApp", "FreeGlobalObjectStore",
                           "RebuildApplicationMenu"};

class ApplicationRunTest : public test::ApplicationTest {};

TEST_F(ApplicationRunTest, ARunCannotBeginWithoutTheLibrarysApplicationObjectOrAFrameWindow) {
  application.mediaApp = nullptr;
  EXPECT_EQ(BeginApplicationRun(application), 0);
  // Puts the application object back, so that only the missing frame window can refuse the second
  // attempt.
  application.mediaApp = reinterpret_cast<MediaApp*>(&run);
  application.frameWindow = nullptr;
  EXPECT_EQ(BeginApplicationRun(application), 0);
  // A refused run must leave no hook behind, since no EndApplicationRun follows it.
  EXPECT_FALSE(ModalLoopHookInstalled());
}

TEST_F(ApplicationRunTest, BeginningAtTopLevelInstallsTheHookAndEndingRemovesIt) {
  // Begins from the state a finished run leaves, to show that a new run resets it.
  application.state = ApplicationQuitting;
  ASSERT_EQ(BeginApplicationRun(application), 1);
  EXPECT_EQ(application.state, ApplicationStarting);
  EXPECT_EQ(application.currentFrameIndex, -1);
  EXPECT_EQ(CurrentApplication(), &application);
  EXPECT_TRUE(ModalLoopHookInstalled());
  EndApplicationRun(application);
  EXPECT_FALSE(ModalLoopHookInstalled());
  EXPECT_EQ(run.calls, (Calls{"StopApplicationSounds", "NotifyExtensionsEndApp"}));

  // The child has both things a run needs and differs from the first record only in having a
  // parent. The top-level run has already ended, so a hook found now could only come from the
  // child.
  ApplicationRecord child{};
  child.parent = &application;
  child.mediaApp = application.mediaApp;
  child.frameWindow = application.frameWindow;
  ASSERT_EQ(BeginApplicationRun(child), 1);
  EXPECT_FALSE(ModalLoopHookInstalled()) << "a sub-application leaves the hook to the top level";
  EndApplicationRun(child);
}

TEST_F(ApplicationRunTest, AStartOnlyStepDoesTheStartStepAlone) {
  application.startFrameIndex = 4;
  ASSERT_EQ(BeginApplicationRun(application), 1);
  EXPECT_EQ(StepApplication(application, true), 1);
  EXPECT_EQ(application.state, ApplicationEnteringFrame);
  EXPECT_EQ(application.nextFrameIndex, 4);
  // No EnterFrame follows: the step stops after choosing frame 4 as the next one.
  EXPECT_EQ(run.calls, kStartCalls);
  EndApplicationRun(application);
}

// Fade-in of two steps, three frame cycles, a fade-out of one step, then
// the frame exits and the application quits.
TEST_F(ApplicationRunTest, StepsGoThroughFadesCyclesAndExit) {
  // With two transition steps each fade takes three StepFrameTransition calls: two that leave it
  // going and a third that finds it over.
  run.transitionSteps = 2;
  run.fadeOutStarts = true;
  run.enterFrame = [](ApplicationRecord& app) {
    app.currentFrame = test::LoadedFrame();
    app.state = ApplicationFadingIn;
    return 0;
  };
  int cycles = 0;
  run.runFrameCycle = [&](ApplicationRecord&) { return ++cycles == 3 ? 1 : 0; };
  ASSERT_EQ(BeginApplicationRun(application), 1);
  std::vector<std::uint32_t> states;
  int steps = 0;
  while (StepApplication(application, false)) {
    states.push_back(application.state);
    // Stops the test if the application never quits, which would otherwise loop forever.
    ASSERT_LT(++steps, 20);
  }
  EndApplicationRun(application);
  // The states after the six steps that return nonzero; the seventh returns 0. The third step ends
  // the fade-in and runs the first cycle at once, and the fifth runs the last cycle, starts the
  // fade-out and makes its first transition step.
  EXPECT_EQ(states, (std::vector<std::uint32_t>{2, 2, 3, 3, 4, 4}));
  Calls expected = kStartCalls;
  for (const char* call : {"EnterFrame", "StepFrameTransition", "StepFrameTransition", "StepFrameTransition",
                           "EndFadeIn", "RunFrameCycle", "RunFrameCycle", "RunFrameCycle", "StartFadeOut",
                           "StepFrameTransition", "StepFrameTransition", "StepFrameTransition", "EndFadeOut",
                           "ExitFrame", "StopApplicationSounds", "NotifyExtensionsEndApp"}) {
    expected.push_back(call);
  }
  EXPECT_EQ(run.calls, expected);
  EXPECT_EQ(application.state, ApplicationQuitting);
}

TEST_F(ApplicationRunTest, ARestartGoesBackToTheStartStepInTheSameCall) {
  int exits = 0;
  run.runFrameCycle = [](ApplicationRecord&) { return 4; };
  // The cycle ends the frame with the same code both times; the state that ExitFrame leaves
  // decides what follows. Starting sends the step back to the beginning, Quitting ends it, so one
  // call initialises the run state twice.
  run.exitFrame = [&](ApplicationRecord& app) { app.state = ++exits == 1 ? ApplicationStarting : ApplicationQuitting; };
  ASSERT_EQ(BeginApplicationRun(application), 1);
  EXPECT_EQ(StepApplication(application, false), 0);
  EXPECT_EQ(run.Count("InitApplicationRunState"), 2);
  EXPECT_EQ(run.Count("EnterFrame"), 2);
  EndApplicationRun(application);
}

TEST_F(ApplicationRunTest, AFrameThatCannotBeEnteredEndsTheApplicationWithItsMessage) {
  const struct {
    std::int32_t error;
    const wchar_t* switches;
    // Error 20 shows one message unless "/R0" turned reporting off, while -1 shows none even with
    // reporting on. All three quit the application.
    std::size_t boxes;
  } cases[] = {{20, L"", 1}, {20, L"/R0", 0}, {-1, L"", 0}};
  for (const auto& c : cases) {
    // Parsing an empty line turns reporting on again, so the "/R0" of the second case does not
    // carry over into the third.
    ParseCommandLine(c.switches);
    platform.messageBoxes.clear();
    run.enterFrame = [&](ApplicationRecord&) { return c.error; };
    ASSERT_EQ(BeginApplicationRun(application), 1);
    EXPECT_EQ(StepApplication(application, false), 0);
    EXPECT_EQ(application.state, ApplicationQuitting);
    ASSERT_EQ(platform.messageBoxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(platform.messageBoxes[0], L"This is not an application file!");
    }
    EndApplicationRun(application);
  }
}

TEST_F(ApplicationRunTest, AStateBeyondTheLastReturnsAtOnce) {
  // No run was begun, so a single recorded call would mean that the unknown state was treated as a
  // known one.
  application.state = 9;
  EXPECT_EQ(StepApplication(application, false), 1);
  EXPECT_TRUE(run.calls.empty());
}

// A modal-loop step runs one cycle that neither waits nor ends the frame;
// the next ordinary step acts on the end code without another cycle.
TEST_F(ApplicationRunTest, AModalLoopStepLeavesTheFrameEndPending) {
  application.header.flags2 = kHeaderKeepRunningInModalLoops;
  run.frameNumber = 5;
  int nested = 0;
  // Ordinary cycles go on; the cycle of a modal step ends the frame, after
  // waiting for the next frame and meeting a nested timer message.
  run.runFrameCycle = [&](ApplicationRecord& app) {
    if (!app.modalStep) return 0;
    WaitForNextFrame();
    // This hook would call itself without end if the nested step ran a cycle; the count of 1
    // further down shows that it returned without one.
    StepApplicationInModalLoop(app, false);
    ++nested;
    return 1;
  };
  ASSERT_EQ(BeginApplicationRun(application), 1);
  ASSERT_EQ(StepApplication(application, false), 1);
  ASSERT_EQ(application.state, ApplicationFrameRunning);

  StepApplicationInModalLoop(application, true);
  EXPECT_EQ(run.Count("RunFrameCycle"), 1) << "size messages step only while the timer runs";
  application.timerRunning = 1;
  // Marks the frame as paused beforehand. The modal step has to resume it for its cycle and then
  // restore the pause.
  run.pauseCount = 1;
  StepApplicationInModalLoop(application, true);
  EXPECT_EQ(run.Count("RunFrameCycle"), 2);
  EXPECT_EQ(nested, 1) << "the nested message did not step";
  EXPECT_TRUE(platform.sleeps.empty()) << "the modal step does not wait";
  EXPECT_EQ(run.Count("ResumeRunningFrame"), 1);
  EXPECT_EQ(run.Count("PauseRunningFrame"), 1) << "a paused frame is paused again";
  EXPECT_EQ(application.modalStep, 0u);
  // The cycle returned 1, but the modal step only keeps that code: the frame still counts as
  // running and has not been left.
  EXPECT_EQ(application.state, ApplicationFrameRunning);
  EXPECT_EQ(run.Count("ExitFrame"), 0);

  EXPECT_EQ(StepApplication(application, false), 0);
  EXPECT_EQ(run.Count("RunFrameCycle"), 2) << "the pending end code is acted on without a cycle";
  EXPECT_EQ(run.Count("ExitFrame"), 1);
  EndApplicationRun(application);
}

TEST_F(ApplicationRunTest, ModalLoopStepsOnlyForARunningFrameThatAsksForThem) {
  ASSERT_EQ(BeginApplicationRun(application), 1);
  ASSERT_EQ(StepApplication(application, false), 1);
  ASSERT_EQ(application.state, ApplicationFrameRunning);
  const int cycles = run.Count("RunFrameCycle");
  // With false as the second argument the timer does not matter: it is not started in this test,
  // and the last step below still runs a cycle.
  StepApplicationInModalLoop(application, false);
  EXPECT_EQ(run.Count("RunFrameCycle"), cycles) << "no keep-running flag";
  application.header.flags2 = kHeaderKeepRunningInModalLoops;
  application.state = ApplicationFadingIn;
  StepApplicationInModalLoop(application, false);
  EXPECT_EQ(run.Count("RunFrameCycle"), cycles) << "not running";
  application.state = ApplicationFrameRunning;
  StepApplicationInModalLoop(application, false);
  EXPECT_EQ(run.Count("RunFrameCycle"), cycles + 1);
  EndApplicationRun(application);
}

}  // namespace
}  // namespace qvx::player
