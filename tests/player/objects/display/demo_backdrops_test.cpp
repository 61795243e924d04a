#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demo/demo_application.h"
#include "demo/demo_backdrops.h"
#include "demo/demo_late_background.h"
#include "demo/demo_loops_and_inks.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/sprites.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/state/global_values.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

class DemoBackdropsTest : public test::ProgramEnvironment {
 protected:
  // The demo opened as the program opens it and run a few cycles past its
  // fade-in: where the cross-fade library is found the frame fades in for
  // real time first.
  void StartPastTheFadeIn(std::uint32_t millisecondsPerRead) {
    demo = test::OpenAsTheProgram(file.path());
    ASSERT_NE(demo, nullptr);
    platform.stepPerRead = millisecondsPerRead;
    ASSERT_EQ(BeginApplicationRun(*demo), 1);
    for (int step = 0; step < 4 || FrameTransitionRuns(*demo); ++step) {
      ASSERT_LT(step, 5000) << "the fade-in ends";
      ASSERT_EQ(StepApplication(*demo, false), 1) << step;
      if (FrameTransitionRuns(*demo)) Sleep(1);
    }
  }

  const test::TempFile file{tools::WriteApplication(tools::DemoApplication()).bytes()};
  ApplicationRecord* demo = nullptr;
};

// What the play check reads on the screen, read here from the frame's
// window surface after a few cycles of the demo.
TEST_F(DemoBackdropsTest, TheDemoShowsEverySampleOfItsTable) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheFadeIn(5));
  // Past the cycles after which D turns half transparent.
  for (int step = 0; step < tools::kDemoFadeAfter + 4; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  cSurfaceHandle* surface = GetWindowSurface(demo->framePlayWindow, 0);
  ASSERT_NE(surface, nullptr);
  // Still items, of one colour each (the animated object takes turns, the
  // path object comes and goes).
  std::size_t still = 0;
  for (const tools::DemoSample& sample : tools::DemoSamples()) {
    if (!sample.still || sample.colours.size() != 1) continue;
    ++still;
    if (sample.area.right > sample.area.left) {
      // Text: its colour somewhere in its box.
      bool found = false;
      for (LONG y = sample.area.top; y < sample.area.bottom && !found; ++y) {
        for (LONG x = sample.area.left; x < sample.area.right && !found; ++x) {
          std::uint8_t red = 0, green = 0, blue = 0;
          found = surface->GetPixelRGB(x, y, &red, &green, &blue) && RGB(red, green, blue) == sample.colours[0];
        }
      }
      EXPECT_TRUE(found) << testing::PrintToString(std::wstring(sample.what));
      continue;
    }
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(sample.x, sample.y, &red, &green, &blue)) << sample.what;
    EXPECT_TRUE(tools::SampleShows(sample, sample.colours[0], RGB(red, green, blue)))
        << testing::PrintToString(std::wstring(sample.what)) << " at (" << sample.x << ", " << sample.y << ") shows "
        << std::hex << RGB(red, green, blue) << " for " << sample.colours[0];
  }
  EXPECT_GE(still, 8u);
  // The frame's background at its centre and near its corners, as the play
  // check samples it.
  for (const POINT point : {POINT{160, 120}, POINT{3, 3}, POINT{316, 3}, POINT{3, 236}, POINT{316, 236}}) {
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(point.x, point.y, &red, &green, &blue));
    EXPECT_EQ(RGB(red, green, blue), RGB(0x30, 0x70, 0xB0)) << point.x << ", " << point.y;
  }
  EndApplicationRun(*demo);
}


// The timer's event makes the marker half a second into the frame: the
// spot shows the background until then and the marker after.
TEST_F(DemoBackdropsTest, TheTimerMakesTheMarkerHalfASecondIn) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheFadeIn(5));
  const std::vector<tools::DemoSample> samples = tools::DemoSamples();
  const tools::DemoSample* marker = nullptr;
  for (const tools::DemoSample& sample : samples) {
    if (std::wstring(sample.what).find(L"marker") != std::wstring::npos) marker = &sample;
  }
  ASSERT_NE(marker, nullptr);
  const auto colourAtMarker = [&] {
    cSurfaceHandle* surface = GetWindowSurface(demo->framePlayWindow, 0);
    std::uint8_t red = 0, green = 0, blue = 0;
    EXPECT_TRUE(surface && surface->GetPixelRGB(marker->x, marker->y, &red, &green, &blue));
    return RGB(red, green, blue);
  };
  const RunHeader* header = demo->currentFrame ? demo->currentFrame->runHeader : nullptr;
  ASSERT_NE(header, nullptr);
  ASSERT_LT(header->state->lastCycleTime, 500u);
  EXPECT_EQ(colourAtMarker(), RGB(0x30, 0x70, 0xB0));
  for (int step = 0; header->state->lastCycleTime < 600; ++step) {
    ASSERT_LT(step, 5000) << "the frame time passes 600 ms";
    ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  }
  for (int step = 0; step < 4; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  EXPECT_EQ(colourAtMarker(), marker->colours[0]);
  EndApplicationRun(*demo);
}

// Once the fade-in has ended and A has gone its way, every object has one
// sprite and the band shows the background where A and B started: a
// sprite left from before the fade would keep drawing them there.
TEST_F(DemoBackdropsTest, MovedObjectsLeaveNothingWhereTheyWere) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheFadeIn(20));
  for (int step = 0; step < 40; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  std::map<Word, int> spritesOf;
  PlayWindow* window = demo->framePlayWindow;
  for (Sprite* sprite = GetFirstSprite(window, -1, 0); sprite; sprite = GetNextSprite(window, sprite, 0)) {
    if (!(GetSpriteFlags(window, sprite) & kSpriteBackground)) ++spritesOf[GetSpriteUserData(window, sprite)];
  }
  for (const auto& [object, sprites] : spritesOf) EXPECT_EQ(sprites, 1) << std::hex << object;
  cSurfaceHandle* surface = GetWindowSurface(window, 0);
  ASSERT_NE(surface, nullptr);
  // Where A started, where B stood, and a point A passed on its way.
  for (const POINT point : {POINT{108, 220}, POINT{158, 220}, POINT{130, 220}}) {
    std::uint8_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(surface->GetPixelRGB(point.x, point.y, &red, &green, &blue));
    EXPECT_EQ(RGB(red, green, blue), tools::kDemoBackground) << point.x << ", " << point.y;
  }
}

// The cycles counted in one global value and the loop's sum in another
// reach their marks: the background takes its late colour, drawn again
// around the items, which stay as they were.
TEST_F(DemoBackdropsTest, TheBackgroundTakesItsLateColourOnceBothCountsReachTheirMarks) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheFadeIn(20));
  const auto colourAt = [&](POINT point) {
    cSurfaceHandle* surface = GetWindowSurface(demo->framePlayWindow, 0);
    std::uint8_t red = 0, green = 0, blue = 0;
    EXPECT_TRUE(surface && surface->GetPixelRGB(point.x, point.y, &red, &green, &blue));
    return RGB(red, green, blue);
  };
  const POINT late = tools::kDemoLateBackgroundPoint;
  const POINT centre{tools::kDemoWidth / 2, tools::kDemoHeight / 2};
  const POINT rectangle{(tools::kDemoRectangle.left + tools::kDemoRectangle.right) / 2,
                        (tools::kDemoRectangle.top + tools::kDemoRectangle.bottom) / 2};
  // The loop ran as the frame started: 30 passes of 3.
  EXPECT_EQ(GetGlobalValue(demo, 2).integer, 90);
  const std::int32_t counted = GetGlobalValue(demo, 1).integer;
  ASSERT_LT(counted, tools::kDemoLateBackgroundCycles - 2);
  // The cycles up to the mark, less one: still the first colour.
  for (std::int32_t cycle = counted; cycle < tools::kDemoLateBackgroundCycles - 1; ++cycle) {
    ASSERT_EQ(StepApplication(*demo, false), 1) << cycle;
  }
  EXPECT_EQ(colourAt(late), tools::kDemoBackground);
  EXPECT_EQ(colourAt(centre), tools::kDemoBackground);
  for (int step = 0; step < 4; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  EXPECT_GT(GetGlobalValue(demo, 1).integer, tools::kDemoLateBackgroundCycles);
  EXPECT_EQ(colourAt(late), tools::kDemoLateBackground);
  EXPECT_EQ(colourAt(centre), tools::kDemoLateBackground);
  EXPECT_EQ(colourAt(rectangle), tools::kDemoRectangleFill);
  EndApplicationRun(*demo);
}

}  // namespace
}  // namespace qvx::player
