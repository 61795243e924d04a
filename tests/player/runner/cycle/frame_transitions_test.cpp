/*
 * Drives two-frame applications one StepApplication call at a time to check how a fade starts,
 * advances, ends, is interrupted or is skipped. Each test opens a variant of the TwoFrames
 * application, then compares the application's state, the background on show and, where a fade
 * runs, the lines the fade library logged. Taking the log also empties it, so each check sees just
 * the lines written since the one before, and the order of the Take calls matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"
#include "player/runner/cycle/written_frames.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/cycle/next_frame.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;
using test::Matching;

constexpr COLORREF kTransitionBackgrounds[] = {RGB(0x10, 0x20, 0x30), RGB(0x40, 0x50, 0x60)};
// Differs from both backgrounds in every channel, because Between compares strictly and a channel
// with equal ends could never pass.
constexpr COLORREF kFadeColour = RGB(0xF0, 0xE0, 0xD0);

tools::TransitionSpec CrossFade(std::optional<COLORREF> colour = std::nullopt) {
  tools::TransitionSpec fade;
  fade.identifier = 0;
  fade.duration = 300;  // three steps of the logging library
  fade.library = L"qvxfade_log";
  fade.colour = colour;
  return fade;
}

// Two small frames; the first fades in from a colour and out to black.
tools::ApplicationSpec TwoFrames() {
  tools::ApplicationSpec spec = test::SmallFrames({kTransitionBackgrounds[0], kTransitionBackgrounds[1]});
  // Only the first frame is given fades, so the second is expected to be running as soon as the
  // fade-out is over.
  spec.frames[0].fadeIn = CrossFade(kFadeColour);
  spec.frames[0].fadeOut = CrossFade();
  return spec;
}

class FrameTransitionsTest : public test::WrittenFramesTest {
 protected:
  FrameTransitionsTest() { Options().extensionFolder = ProgramFolder() + L"\\transitions"; }
  // Some tests end with their application still open, as does one stopped by a failed ASSERT.
  // Applications close before the libraries are freed, since a fade may still be in progress.
  // Index 0 is closed each time until the count reaches 0.
  ~FrameTransitionsTest() override {
    while (OpenApplicationCount() > 0) CloseApplication(OpenApplicationAt(0));
    FreeTransitionLibraries();
  }


  // Posts to the calling thread's queue, not to a window, so the command waits until a later step
  // takes it.
  static void Command(std::uint16_t command) { PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, command, 0); }

  test::ProbeLog log;
};

// Strict in each channel and indifferent to the order of a and b: between reds 0xF0 and 0x10, 0x80
// passes but 0x10 itself fails. A picture still at either end of the fade is therefore rejected.
bool Between(COLORREF value, COLORREF a, COLORREF b) {
  auto inside = [](int v, int x, int y) { return v > std::min(x, y) && v < std::max(x, y); };
  return inside(GetRValue(value), GetRValue(a), GetRValue(b)) && inside(GetGValue(value), GetGValue(a), GetGValue(b)) &&
         inside(GetBValue(value), GetBValue(a), GetBValue(b));
}

// The fade-in runs one step per state-machine step from the record's
// colour to the frame's first picture, ends (2 -> 3) when the library says
// so; the fade-out (4 -> 5) leads into the next frame.
TEST_F(FrameTransitionsTest, AFadeInAndAFadeOutStepUntilTheLibraryEndsThem) {
  ASSERT_NO_FATAL_FAILURE(Open(TwoFrames()));
  EXPECT_EQ(application->state, ApplicationFadingIn);
  EXPECT_EQ(log.Take(), (Lines{"fade create 0", "fade 8 300", "fade 1", "fade 9 1"}));
  EXPECT_TRUE(Between(ShownBackground(), kFadeColour, kTransitionBackgrounds[0])) << std::hex << ShownBackground();
  ASSERT_NE(application->currentFrame->runHeader, nullptr);
  EXPECT_TRUE(application->currentFrame->runHeader->state->flags & kRunFadingIn);

  // Open has already run the first of the three steps, so these two finish the picture. The state
  // changes only on the call after them.
  for (int step = 0; step < 2; ++step) EXPECT_EQ(StepApplication(*application, false), 1);
  EXPECT_EQ(application->state, ApplicationFadingIn);
  EXPECT_EQ(ShownBackground(), kTransitionBackgrounds[0]) << "the last step shows the target whole";
  EXPECT_EQ(StepApplication(*application, false), 1);
  EXPECT_EQ(application->state, ApplicationFrameRunning);
  // The text "fade 1" also matches "fade 10 0", so one list proves both the two further steps and
  // the ending line after them.
  EXPECT_EQ(Matching(log.Take(), "fade 1"), (Lines{"fade 1", "fade 1", "fade 10 0"}));
  EXPECT_FALSE(application->currentFrame->runHeader->state->flags & kRunFadingIn) << "the frame's start completed";
  EXPECT_EQ(application->currentFrame->transition, nullptr);
  EXPECT_EQ(application->currentFrame->transitionSource, nullptr);

  application->currentFrame->runHeader->endRequest = kEndNextFrame;
  EXPECT_EQ(StepApplication(*application, false), 1);
  EXPECT_EQ(application->state, ApplicationFadingOut);
  EXPECT_EQ(application->currentFrameIndex, 0);
  // The bound of 3 keeps a fade that never ends from hanging the test. The background is checked
  // before each step, so the second frame may not show early.
  for (int step = 0; step < 3 && application->state == ApplicationFadingOut; ++step) {
    EXPECT_EQ(ShownBackground() == kTransitionBackgrounds[1], false);
    StepApplication(*application, false);
  }
  EXPECT_EQ(application->state, ApplicationFrameRunning);
  EXPECT_EQ(application->currentFrameIndex, 1);
  const Lines lines = log.Take();
  EXPECT_EQ(Matching(lines, "fade 9"), (Lines{"fade 9 2", "fade 9 2", "fade 9 2"}));
  EXPECT_EQ(Matching(lines, "fade 10"), Lines{"fade 10 1"});
  EXPECT_EQ(Matching(lines, "fade 0"), Lines{"fade 0"});
  EXPECT_EQ(ShownBackground(), kTransitionBackgrounds[1]);
}

// Quit and restart commands taken from the queue end the fade at once.
TEST_F(FrameTransitionsTest, QuitAndRestartCommandsInterruptTheFade) {
  ASSERT_NO_FATAL_FAILURE(Open(TwoFrames()));
  // Drops the lines from opening, so the "fade create 0" found below can come only from the
  // restart.
  log.Take();
  Command(1010);
  EXPECT_EQ(StepApplication(*application, false), 1);
  const Lines lines = log.Take();
  EXPECT_EQ(Matching(lines, "fade 10"), Lines{"fade 10 0"});
  EXPECT_EQ(Matching(lines, "fade create"), Lines{"fade create 0"}) << "the application starts again and fades in";
  EXPECT_EQ(application->state, ApplicationFadingIn);
  EXPECT_EQ(application->currentFrameIndex, 0);

  for (const std::uint16_t quit : {1008, 1009}) {
    // The first pass quits the application that the restart left fading in and then closes it, so
    // 1009 needs a new one.
    if (quit == 1009) {
      ASSERT_NO_FATAL_FAILURE(Open(TwoFrames()));
    }
    Command(quit);
    EXPECT_EQ(StepApplication(*application, false), 0) << quit;
    EXPECT_EQ(application->state, ApplicationQuitting);
    CloseApplication(application);
  }
}

// A fade whose library is missing says so and the frame runs at once.
TEST_F(FrameTransitionsTest, AMissingLibraryShowsItsMessageAndTheFrameGoesOn) {
  tools::ApplicationSpec spec = TwoFrames();
  // Only the fade-in loses its library; the fade-out keeps its own but is not reached here.
  spec.frames[0].fadeIn->library = L"Fades";
  ASSERT_NO_FATAL_FAILURE(Open(spec));
  EXPECT_EQ(platform.messageBoxes, std::vector<std::wstring>{L"Cannot find Fades.dll!"});
  EXPECT_EQ(application->state, ApplicationFrameRunning);
  EXPECT_FALSE(application->currentFrame->runHeader->state->flags & kRunFadingIn);
  EXPECT_EQ(ShownBackground(), kTransitionBackgrounds[0]);
}

}  // namespace
}  // namespace qvx::player
