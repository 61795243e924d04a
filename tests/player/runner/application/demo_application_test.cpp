/*
 * Writes the demo application to a temporary file, opens it with the program's own loader and
 * checks both the opened record and a complete run. The first test stops after opening and reads
 * the header. The second goes through BeginApplicationRun, repeated StepApplication calls and
 * EndApplicationRun in that order, while the state moves from fading in to running a frame to
 * quitting. It drives the run from outside through the fixture's platform object, which supplies
 * the clock and the key states, and through messages posted to the main window.
 */
#include <gtest/gtest.h>

#include "demo/demo_application.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "qvx/memory.h"
#include "shell/menu/menu_accelerators.h"
#include "shell/menu_commands.h"
#include "runner/transitions/transition_libraries.h"

namespace qvx::player {
namespace {

constexpr DWORD kFrameStyle = WS_CHILD | WS_CLIPCHILDREN;

class DemoApplicationTest : public test::ProgramEnvironment {
 protected:
  // Index 0 is closed repeatedly because the list of open applications shrinks with each close.
  // This also covers a test that a failed ASSERT ended early, before its run was over. The
  // transition libraries are freed after the last application is closed.
  ~DemoApplicationTest() override {
    while (OpenApplicationCount() > 0) CloseApplication(OpenApplicationAt(0));
    FreeTransitionLibraries();
  }
};

// What scripts/play plays must open as it is written.
TEST_F(DemoApplicationTest, OpensAsAWideApplicationOfTwoFrames) {
  const test::TempFile file(tools::WriteApplication(tools::DemoApplication()).bytes());
  const ApplicationRecord* demo = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, kFrameStyle, 0);
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->wideStrings, 1);
  EXPECT_EQ(demo->header.frameCount, 2) << "the first, and the one its sub-application runs";
  EXPECT_EQ(demo->header.frameRate, 60u);
  EXPECT_EQ(demo->header.windowWidth, tools::kDemoWidth);
  EXPECT_EQ(demo->header.windowHeight, tools::kDemoHeight);
  EXPECT_EQ(demo->header.playerControls.types[0], kControlKeyboard);
  EXPECT_NE(demo->frameWindow, nullptr);
}

// The demo's frame is entered and runs its cycles until the quit command
// ends it; its surface shows the background colour meanwhile.
TEST_F(DemoApplicationTest, EntersItsFrameAndRunsUntilTheQuitCommand) {
  Options().extensionFolder = ProgramFolder() + L"\\transitions";
  const test::TempFile file(tools::WriteApplication(tools::DemoApplication()).bytes());
  ApplicationRecord* demo = test::OpenAsTheProgram(file.path());
  ASSERT_NE(demo, nullptr);
  platform.stepPerRead = 5;  // the clock moves as the run reads it
  ASSERT_EQ(BeginApplicationRun(*demo), 1);
  // The frame fades in through the project's cross-fade, which keeps the
  // system's time.
  ASSERT_EQ(StepApplication(*demo, false), 1);
  EXPECT_EQ(demo->state, ApplicationFadingIn);
  const DWORD fadeStart = GetTickCount();
  // Each pass sleeps so that real time goes by for the fade. The limit of 5000 ms makes a fade
  // that does not finish fail the state check below instead of hanging the test.
  while (demo->state == ApplicationFadingIn && GetTickCount() - fadeStart < 5000) {
    Sleep(10);
    ASSERT_EQ(StepApplication(*demo, false), 1);
  }
  EXPECT_TRUE(platform.messageBoxes.empty()) << testing::PrintToString(platform.messageBoxes);
  for (int step = 0; step < 5; ++step) ASSERT_EQ(StepApplication(*demo, false), 1) << step;
  EXPECT_EQ(demo->state, ApplicationFrameRunning);
  ASSERT_NE(demo->currentFrame, nullptr);
  ASSERT_NE(demo->currentFrame->runHeader, nullptr);
  EXPECT_NE(demo->currentFrame->events, nullptr) << "the written events were accepted";
  EXPECT_GE(demo->currentFrame->runHeader->state->cycleCount, 2u);
  cSurfaceHandle* surface = GetWindowSurface(demo->framePlayWindow, 0);
  ASSERT_NE(surface, nullptr);
  std::uint8_t red = 0, green = 0, blue = 0;
  ASSERT_TRUE(surface->GetPixelRGB(tools::kDemoWidth / 2, tools::kDemoHeight / 2, &red, &green, &blue));
  EXPECT_EQ(RGB(red, green, blue), tools::kDemoBackground);
  EXPECT_TRUE(IsWindowVisible(Globals().mainWindow));
  HDC dc = GetDC(demo->frameWindow);
  EXPECT_EQ(GetPixel(dc, tools::kDemoWidth / 2, tools::kDemoHeight / 2), tools::kDemoBackground)
      << "the first picture reached the window";
  ReleaseDC(demo->frameWindow, dc);
  EXPECT_TRUE(IsWindowVisible(demo->frameWindow));
  RECT client{}, frameRect{};
  GetClientRect(Globals().mainWindow, &client);
  GetWindowRect(demo->frameWindow, &frameRect);
  // A RECT is passed as two points, its corners, and the null source window means screen
  // coordinates. The result is the frame window's position inside the main window's client area.
  MapWindowPoints(nullptr, Globals().mainWindow, reinterpret_cast<POINT*>(&frameRect), 2);
  EXPECT_EQ(frameRect.left, 0);
  EXPECT_EQ(frameRect.top, 0);
  EXPECT_EQ(frameRect.right, tools::kDemoWidth);
  EXPECT_EQ(frameRect.bottom, tools::kDemoHeight);
  EXPECT_EQ(client.right, tools::kDemoWidth);
  EXPECT_EQ(client.bottom, tools::kDemoHeight);
  // The menu bar with the runtime's commands showed with the frame, its
  // Ctrl+Q accelerator posting the quit command.
  ASSERT_NE(demo->menu, nullptr);
  EXPECT_EQ(GetMenu(Globals().mainWindow), demo->menu);
  for (const UINT command : {1008u, 1012u, 1020u, 1021u, 1024u}) {
    EXPECT_NE(GetMenuState(demo->menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
  }
  platform.keysDown[VK_CONTROL] = true;
  EXPECT_TRUE(TranslateMenuAccelerator(Globals().mainWindow, false, 'Q', demo->accelerators,
                                       GetMemorySize(demo->accelerators)));
  platform.keysDown[VK_CONTROL] = false;
  MSG posted;
  ASSERT_TRUE(PeekMessageW(&posted, Globals().mainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  // The high word of WM_COMMAND's wParam is 1 for an accelerator and 0 for a menu choice. The
  // message posted next by hand has the menu form.
  EXPECT_EQ(posted.wParam, MAKEWPARAM(kCommandQuit, 1));

  PostMessageW(Globals().mainWindow, WM_COMMAND, kCommandQuit, 0);
  int steps = 0;
  // The counter rises only after a step that returned nonzero, so a run that ends on its third
  // step leaves it at 2, and one that does not end stops at 100 and fails the check below.
  while (StepApplication(*demo, false) && ++steps < 100) {
  }
  EXPECT_LT(steps, 100) << "the quit command ends the run";
  EXPECT_EQ(demo->state, ApplicationQuitting);
  EndApplicationRun(*demo);
  EXPECT_EQ(demo->currentFrame, nullptr);
  EXPECT_EQ(Globals().runHeader, nullptr);
}

}  // namespace
}  // namespace qvx::player
