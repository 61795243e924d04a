#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "player/runner/cycle/written_frames.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/cycle/frame_entry.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/next_frame.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "shell/frame_wait.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

constexpr COLORREF kBackgrounds[] = {RGB(0x10, 0x20, 0x30), RGB(0x40, 0x50, 0x60), RGB(0x70, 0x80, 0x90)};

// Three small frames, the last fading in; frame handles 0 to 2 name frames
// 2, 0xFFFF (the next one) and 0.
tools::ApplicationSpec ThreeFrames() {
  tools::ApplicationSpec spec = test::SmallFrames({kBackgrounds[0], kBackgrounds[1], kBackgrounds[2]});
  spec.frames[2].fadeIn = tools::TransitionSpec{};
  spec.frameHandles = {2, 0xFFFF, 0};
  return spec;
}

class FrameRunTest : public test::WrittenFramesTest {
 protected:
  // What an action of the running frame asks for, then the steps that
  // carry it out.
  int Request(std::int16_t request, std::int32_t parameter = 0) {
    RunHeader* header = application->currentFrame->runHeader;
    header->endRequest = request;
    header->state->endParameter = parameter;
    int steps = 0;
    while (StepApplication(*application, false) && ++steps < 3) {
    }
    return application->state == ApplicationQuitting ? 0 : 1;
  }
};

// Every way of leaving a frame that an action can ask for, in one run:
// each frame entered shows its background, the previous frame from frame
// 0 re-enters it without loading it again, and the run at the end of the
// tour holds no more heap blocks than when it began.
TEST_F(FrameRunTest, NextPreviousJumpRestartAndQuitLeaveNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(Open(ThreeFrames()));
  ASSERT_EQ(application->currentFrameIndex, 0);
  EXPECT_EQ(ShownBackground(), kBackgrounds[0]);
  EXPECT_LT(FramesElapsed(), 10u) << "the frame's start time is read from the run's clock";
  const int blocksAtStart = test::BusyHeapBlocks();

  const FrameRecord* first = application->currentFrame;
  ASSERT_EQ(Request(kEndPreviousFrame), 1);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EXPECT_EQ(application->currentFrame, first) << "entered again without loading";

  const struct {
    std::int16_t request;
    std::int32_t parameter;
    std::int32_t frame;
  } tour[] = {
      {kEndNextFrame, 0, 1},
      {kEndJump, kJumpToIndex | 5, 2},  // clamped to the last frame; fades in
      {kEndRestartFrame, 0, 2},
      {kEndJump, 2, 0},  // handle 2 names frame 0
  };
  for (const auto& step : tour) {
    ASSERT_EQ(Request(step.request, step.parameter), 1) << step.request;
    EXPECT_EQ(application->currentFrameIndex, step.frame) << step.request;
    EXPECT_EQ(application->state, ApplicationFrameRunning);
    EXPECT_EQ(ShownBackground(), kBackgrounds[step.frame]) << step.request;
    ASSERT_NE(application->currentFrame->runHeader, nullptr);
    EXPECT_FALSE(application->currentFrame->runHeader->state->flags & kRunFadingIn) << "the fade-in has ended";
  }
  ASSERT_EQ(Request(kEndRestartApplication), 1);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EXPECT_LE(test::BusyHeapBlocks(), blocksAtStart);

  EXPECT_EQ(Request(kEndApplication), 0);
  EndApplicationRun(*application);
  EXPECT_TRUE(platform.cursorMoves.empty()) << "no frame used the mouse, so none moved the cursor";
  EXPECT_EQ(application->currentFrame, nullptr);
  EXPECT_EQ(Globals().runHeader, nullptr);
}

// Each open, run and close gives back all it took: the heap blocks and the
// last frame's window surface with its bitmap.
TEST_F(FrameRunTest, OpenRunAndCloseLeaveNoHeapBlockOrGdiObject) {
  const auto run = [&](std::vector<HGDIOBJ>& objects) {
    ASSERT_NO_FATAL_FAILURE(Open(ThreeFrames()));
    cSurfaceHandle* surface = GetWindowSurface(application->framePlayWindow, 0);
    ASSERT_NE(surface, nullptr);
    HDC dc = surface->GetDC();
    ASSERT_NE(dc, nullptr);
    objects.push_back(GetCurrentObject(dc, OBJ_BITMAP));
    surface->ReleaseDC(dc);
    EXPECT_EQ(Request(kEndApplication), 0);
    EndApplicationRun(*application);
    CloseApplication(application);
    application = nullptr;
  };
  // The main window and what the library keeps from a first open stay.
  std::vector<HGDIOBJ> first;
  ASSERT_NO_FATAL_FAILURE(run(first));
  const int blocks = test::BusyHeapBlocks();
  std::vector<HGDIOBJ> objects;
  ASSERT_NO_FATAL_FAILURE(run(objects));
  EXPECT_EQ(test::BusyHeapBlocks(), blocks);
  for (HGDIOBJ object : objects) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetObjectType(object), 0u) << "deleted with its surface";
  }
}

// A jump by a handle whose entry is 0xFFFF goes on to the next frame,
// which from the last frame ends the application.
TEST_F(FrameRunTest, AJumpToTheNextFrameFromTheLastEndsTheApplication) {
  ASSERT_NO_FATAL_FAILURE(Open(ThreeFrames()));
  ASSERT_EQ(Request(kEndJump, 1), 1);
  EXPECT_EQ(application->currentFrameIndex, 1);
  ASSERT_EQ(Request(kEndJump, kJumpToIndex | 2), 1);
  EXPECT_EQ(Request(kEndJump, 1), 0);
  EndApplicationRun(*application);
}

// Without a position to load, loading one into the running frame starts
// the frame again, and a position the user should choose, when none is
// chosen, leaves the frame running.
TEST_F(FrameRunTest, PositionRequestsWithoutAPositionRestartOrEnd) {
  ASSERT_NO_FATAL_FAILURE(Open(ThreeFrames()));
  for (int step = 0; step < 5; ++step) ASSERT_EQ(StepApplication(*application, false), 1);
  ASSERT_GT(application->currentFrame->runHeader->state->cycleCount, 3u);
  ASSERT_EQ(Request(kEndLoadPosition), 1);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EXPECT_LE(application->currentFrame->runHeader->state->cycleCount, 3u) << "the run started again";
  EXPECT_EQ(Request(kEndLoadChosenPosition), 1);
  EXPECT_EQ(application->currentFrameIndex, 0);
  EndApplicationRun(*application);
}

// Two sprites per object and 16 spare, and one for each backdrop instance
// above the first layer, whose sprites the layers make.
TEST(SpritePool, CountsObjectsAndBackdropsAboveTheFirstLayer) {
  const auto instance = [](std::int16_t kind, std::uint16_t layer) {
    FrameInstance made{};
    made.kind = kind;
    made.layer = layer;
    return made;
  };
  FrameInstance instances[] = {
      instance(0, 1), instance(1, 1), instance(1, 2),  // backdrops above the first layer
      instance(1, 0), instance(0, 0),                  // backdrops on it
      instance(2, 1), instance(32, 3),                 // objects
  };
  FrameRecord frame{};
  frame.maximumObjects = 100;
  frame.instances = instances;
  frame.instanceCount = static_cast<std::int32_t>(std::size(instances));
  EXPECT_EQ(SpritePoolSize(frame), 219);
}

}  // namespace
}  // namespace qvx::player
