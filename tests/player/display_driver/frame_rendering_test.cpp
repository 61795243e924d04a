#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/display/frame_display.h"
#include "objects/display/frame_rendering.h"
#include "objects/display/frame_surfaces.h"
#include "player/display_driver/driver_frame_fixture.h"
#include "qvx/memory.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class FrameRenderingTest : public test::DriverFrameFixture {
 protected:
  void TearDown() override {
    FreeFrameEffectSurface(frame);
    FreeBlock(frame.frameEffect);
    test::DriverFrameFixture::TearDown();
  }

  // The frame's effect record: an ink effect and its parameter.
  void GiveFrameEffect(std::uint32_t ink, std::uint32_t parameter) {
    ASSERT_TRUE(AllocateBlock(8, frame.frameEffect));
    std::memcpy(frame.frameEffect, &ink, 4);
    std::memcpy(frame.frameEffect + 4, &parameter, 4);
    frame.frameEffectSize = 8;
  }
};

// Without an effect surface a pass renders straight into the frame
// surface, cleared to the frame's background colour.
TEST_F(FrameRenderingTest, APassRendersIntoTheFrameSurfaceBetweenItsBrackets) {
  UpdateFrameDisplay(*header);
  const Lines log = test::TakeDriverLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "begin screen 320x240 clear 1 colour FF302010");
  EXPECT_EQ(log.back(), "end screen 320x240");
  EXPECT_EQ(frame.effectSurface, nullptr);
}

// A frame effect makes the frame render into an effect surface, which is
// composed into the frame surface with the frame's ink effect.
TEST_F(FrameRenderingTest, AFrameEffectComposesTheEffectSurfaceIntoTheFrameSurface) {
  GiveFrameEffect(9, 0);
  UpdateFrameDisplay(*header);
  ASSERT_NE(frame.effectSurface, nullptr);
  EXPECT_EQ(test::TakeDriverLog(), (Lines{
                                       "begin screen 320x240 clear 1 colour FF605040",
                                       "begin render 320x240 clear 1 colour FF302010",
                                       "end render 320x240",
                                       "blit render 320x240 (0, 0, 320, 240) to screen 320x240 at (0, 0) mode 0 ink 9 flags 0",
                                       "end screen 320x240",
                                   }));

  // Bit 19 of the frame flags keeps the frame surface between passes.
  frame.flags |= kFrameKeepsSurfaceBetweenPasses;
  UpdateFrameDisplay(*header);
  EXPECT_EQ(test::LinesStartingWith(test::TakeDriverLog(), "begin screen"),
            Lines{"begin screen 320x240 clear 0 colour FF605040"});
}

// An effect surface of another size than the frame window's client area
// (on the full screen it is cut to the application's window size) is
// stretched onto it, smoothed when the extended header asks for it.
TEST_F(FrameRenderingTest, AnotherClientSizeStretchesTheEffectSurface) {
  GiveFrameEffect(9, 0);
  std::uint32_t extended[1] = {kExtendedSmoothStretch};
  application.extendedHeader = extended;
  Globals().fullScreen = 1;
  application.header.windowWidth = 160;
  application.header.windowHeight = 120;
  UpdateFrameDisplay(*header);
  application.extendedHeader = nullptr;
  EXPECT_EQ(test::LinesStartingWith(test::TakeDriverLog(), "stretch"),
            Lines{"stretch render 160x120 (0, 0, 160, 120) to screen 320x240 (0, 0, 320, 240) mode 0 ink 9 flags 1"});
}

// On the full screen, a top-level frame that keeps its surface gets the
// bands around the frame window's client area filled with the border
// colour, unless the effect surface covers the screen.
TEST_F(FrameRenderingTest, TheFullScreenIsLetterBoxedAroundTheFrameWindow) {
  GiveFrameEffect(9, 0);
  frame.flags |= kFrameKeepsSurfaceBetweenPasses;
  ASSERT_NO_FATAL_FAILURE(MakeFrameSurface(400, 300));
  HWND main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  application.mainWindow = main;
  RECT outer{40, 30, 40 + kWidth, 30 + kHeight};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(application.frameWindow, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(application.frameWindow, GWL_EXSTYLE)));
  SetWindowPos(application.frameWindow, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Globals().fullScreen = 1;
  Program().screenWidth = 400;
  Program().screenHeight = 300;
  application.header.windowWidth = kWidth;
  application.header.windowHeight = kHeight;
  UpdateFrameDisplay(*header);
  const Lines log = test::TakeDriverLog();
  EXPECT_EQ(test::LinesStartingWith(log, "fill"), (Lines{
                                                     "fill screen 400x300 (0, 0, 40, 300) colour 605040",
                                                     "fill screen 400x300 (360, 0, 40, 300) colour 605040",
                                                     "fill screen 400x300 (0, 0, 400, 30) colour 605040",
                                                     "fill screen 400x300 (0, 270, 400, 30) colour 605040",
                                                 }));
  EXPECT_EQ(test::LinesStartingWith(log, "blit render"),
            Lines{"blit render 320x240 (0, 0, 320, 240) to screen 400x300 at (40, 30) mode 0 ink 9 flags 0"});
  application.mainWindow = nullptr;
  DestroyWindow(main);
}

// A frame that never uses an effect surface, and a display without a
// driver, render without one.
TEST_F(FrameRenderingTest, SomeFramesNeverUseAnEffectSurface) {
  GiveFrameEffect(9, 0);
  frame.flags |= kFrameNeverEffectSurface;
  EXPECT_FALSE(NeedsFrameEffectSurface(application, frame));
  frame.flags &= ~kFrameNeverEffectSurface;
  EXPECT_TRUE(NeedsFrameEffectSurface(application, frame));
  Globals().displayMode = kMode32Bit;
  EXPECT_FALSE(NeedsFrameEffectSurface(application, frame));
  Globals().displayMode = static_cast<std::uint16_t>(kModeDisplayDriver | kMode32Bit);
  // Asked to decide again, a frame that no longer needs one gives it up.
  BeginFrameRendering(application, frame, true);
  ASSERT_NE(frame.effectSurface, nullptr);
  CompleteFrameSurface(application, frame);
  frame.flags |= kFrameNeverEffectSurface;
  frame.effectSurfaceRecheck = 1;
  BeginFrameRendering(application, frame, true);
  EXPECT_EQ(frame.effectSurface, nullptr);
  EXPECT_EQ(frame.effectSurfaceRecheck, 0);
  CompleteFrameSurface(application, frame);
}

}  // namespace
}  // namespace qvx::player
