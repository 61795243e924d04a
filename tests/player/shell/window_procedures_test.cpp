#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/program_environment.h"
#include "player/shell/test_window.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/frame_window.h"
#include "shell/frame_window_procedure.h"
#include "shell/main_window_procedure.h"
#include "shell/menu_commands.h"
#include "shell/modal_loop.h"
#include "shell/play_windows.h"
#include "support/canvas.h"
#include "support/dialog_script.h"
#include "support/fake_frame_run.h"

namespace qvx::player {
namespace {

constexpr std::uint32_t kFrameWithoutSurface = 0x800;
constexpr std::uint32_t kFrameShowsDesktop = 0x02;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// An open application with a loaded frame, its run header, and its frame
// window inside the main window.
struct RunningApplication {
  ApplicationRecord record{};
  FrameRecord frame{};
  RunHeader header{};
  RunHeaderState state{};

  RunningApplication() {
    header.state = &state;
    frame.runHeader = &header;
    record.currentFrame = &frame;
    record.state = ApplicationFrameRunning;
    record.header.frameRate = 50;
  }
};

class WindowProceduresTest : public test::ProgramEnvironment {
 protected:
  WindowProceduresTest() {
    Program().reservedBlockSeen = true;
    top.record.header.windowWidth = 320;
    top.record.header.windowHeight = 240;
    top.record.borderColour = RGB(200, 10, 10);
    Open(top);
    EXPECT_EQ(CreateMainWindow(top.record), 0);
    main = Globals().mainWindow;
    RECT outer{0, 0, 400, 300};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)));
    SetWindowPos(main, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOMOVE);
    ShowWindow(main, SW_SHOWNA);
    MakeFrameWindow(top, 40, 30);
    SetCurrentApplication(&top.record);
  }
  ~WindowProceduresTest() override {
    SetCurrentApplication(nullptr);
    for (RunningApplication* application : opened_) {
      if (application->record.framePlayWindow) PlayWindows().Destroy(application->record.framePlayWindow);
      RemoveOpenApplication(&application->record);
    }
  }

  void Open(RunningApplication& application) {
    AddOpenApplication(&application.record);
    opened_.push_back(&application);
  }

  // A 320 x 240 frame window for the application at (x, y) in the main window.
  void MakeFrameWindow(RunningApplication& application, int x, int y) {
    SetCurrentApplication(&application.record);
    ASSERT_EQ(CreateFrameWindow(main, WS_CHILD | WS_VISIBLE, 0), 0);
    SetWindowPos(application.record.frameWindow, nullptr, x, y, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A message posted to the main window, taken off the queue.
  bool TakePosted(UINT message, WPARAM wParam) {
    MSG posted;
    if (!PeekMessageW(&posted, main, message, message, PM_REMOVE)) return false;
    EXPECT_EQ(posted.wParam, wParam);
    DispatchMessageW(&posted);
    return true;
  }

  RunningApplication top;
  HWND main = nullptr;

 private:
  std::vector<RunningApplication*> opened_;
};

TEST_F(WindowProceduresTest, MenuCommandsEndTheFrameOutsideTransitions) {
  const struct {
    std::uint16_t command;
    std::uint32_t state;
    LPARAM fromControl;
    std::int16_t request;
    std::int32_t parameter;
  } cases[] = {
      {kCommandQuit, ApplicationFrameRunning, 0, -2, 1},
      {kCommandQuitToo, ApplicationFrameRunning, 0, -2, 1},
      {kCommandRestartApplication, ApplicationFrameRunning, 0, 4, 1},
      {kCommandQuit, ApplicationFadingIn, 0, 0, 0},
      {kCommandRestartApplication, ApplicationFadingOut, 0, 0, 0},
      {kCommandQuit, ApplicationFrameRunning, 1, 0, 0},  // a control's notification, not the menu
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " in state " << c.state);
    top.header.endRequest = 0;
    top.state.endParameter = 0;
    top.record.state = c.state;
    SendMessageW(main, WM_COMMAND, c.command, c.fromControl ? reinterpret_cast<LPARAM>(main) : 0);
    EXPECT_EQ(top.header.endRequest, c.request);
    EXPECT_EQ(top.state.endParameter, c.parameter);
  }
}

// The About box shows the application's name, the frame paused around it;
// not during a fade.
TEST_F(WindowProceduresTest, TheAboutCommandOpensTheAboutBoxWithTheFramePaused) {
  test::FakeFrameRun run;
  ScopedFrameRun scope(run);
  wchar_t name[] = L"Demo";
  top.record.name = name;
  std::vector<std::string> callsWhileShown;
  std::wstring title;
  test::DialogScript script({[&](HWND dialog) {
    callsWhileShown = run.calls;
    wchar_t text[64] = {};
    GetWindowTextW(dialog, text, 64);
    title = text;
    test::DialogScript::Command(dialog, IDOK);
  }});
  SendMessageW(main, WM_COMMAND, kCommandAbout, 0);
  EXPECT_EQ(title, L"About");
  EXPECT_EQ(callsWhileShown, std::vector<std::string>{"PauseRunningFrame"});
  EXPECT_EQ(run.calls, (std::vector<std::string>{"PauseRunningFrame", "ResumeRunningFrame"}));
  top.record.state = ApplicationFadingIn;
  SendMessageW(main, WM_COMMAND, kCommandAbout, 0);
  EXPECT_EQ(script.dialogs.size(), 1u);
  top.record.name = nullptr;
}

TEST_F(WindowProceduresTest, TheCloseBoxAsksToQuitUnlessSwitchedOff) {
  for (const bool noCloseCommand : {false, true}) {
    SCOPED_TRACE(noCloseCommand ? "/NOX" : "plain");
    Options().noCloseCommand = noCloseCommand;
    top.header.endRequest = 0;
    EXPECT_EQ(SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(TakePosted(WM_COMMAND, kCommandQuit), !noCloseCommand);
    EXPECT_EQ(top.header.endRequest, noCloseCommand ? 0 : -2);
  }
}

// A close request from outside (any tool may post WM_CLOSE) is the close
// box's: it asks to quit, and never destroys the window under the run.
TEST_F(WindowProceduresTest, AClosePostedFromOutsideIsTheCloseBox) {
  for (const bool noCloseCommand : {false, true}) {
    SCOPED_TRACE(noCloseCommand ? "/NOX" : "plain");
    Options().noCloseCommand = noCloseCommand;
    top.header.endRequest = 0;
    ASSERT_TRUE(PostMessageW(main, WM_CLOSE, 0, 0));
    EXPECT_TRUE(TakePosted(WM_CLOSE, 0));
    EXPECT_TRUE(IsWindow(main));
    EXPECT_TRUE(IsWindow(top.record.frameWindow));
    EXPECT_EQ(TakePosted(WM_COMMAND, kCommandQuit), !noCloseCommand);
    EXPECT_EQ(top.header.endRequest, noCloseCommand ? 0 : -2);
  }
}

// Windows destroyed from outside leave no pointer to them anywhere: not
// program-wide, not in the application's record, not in what making the
// application current again copies back.
TEST_F(WindowProceduresTest, WindowsDestroyedFromOutsideAreForgottenEverywhere) {
  top.record.mainWindow = main;
  top.record.mainPlayWindow = Globals().mainPlayWindow;
  ASSERT_NE(top.record.framePlayWindow, nullptr);
  DestroyWindow(main);
  const RuntimeGlobals& globals = Globals();
  EXPECT_EQ(globals.mainWindow, nullptr);
  EXPECT_EQ(globals.mainPlayWindow, nullptr);
  EXPECT_EQ(globals.frameWindow, nullptr);
  EXPECT_EQ(globals.framePlayWindow, nullptr);
  EXPECT_EQ(top.record.mainWindow, nullptr);
  EXPECT_EQ(top.record.mainPlayWindow, nullptr);
  EXPECT_EQ(top.record.frameWindow, nullptr);
  EXPECT_EQ(top.record.framePlayWindow, nullptr);
  SetCurrentApplication(nullptr);
  SetCurrentApplication(&top.record);
  EXPECT_EQ(globals.frameWindow, nullptr);
  EXPECT_EQ(globals.framePlayWindow, nullptr);
  EXPECT_EQ(top.header.endRequest, -2) << "the run ends";
}

TEST_F(WindowProceduresTest, TheMainWindowGrowsToTheScreenAtMost) {
  Program().screenWidth = 1000;
  Program().screenHeight = 700;
  MINMAXINFO limits{};
  limits.ptMaxPosition = POINT{-8, -8};
  SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMaxSize.x, 1000);
  EXPECT_EQ(limits.ptMaxSize.y, 700);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 1000);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 700);
  EXPECT_EQ(limits.ptMaxPosition.x, 0);
  EXPECT_EQ(limits.ptMaxPosition.y, 0);
}

TEST_F(WindowProceduresTest, DestroyingTheMainWindowEndsTheRunAndForgetsItsWindows) {
  for (const bool destroying : {false, true}) {
    SCOPED_TRACE(destroying ? "during teardown" : "while running");
    Program().destroyingMainWindow = destroying;
    top.header.endRequest = 0;
    top.header.mainWindow = main;
    top.header.frameWindow = top.record.frameWindow;
    top.header.framePlayWindow = top.record.framePlayWindow;
    test::TestWindow standIn(L"QvxDestroyedMainWindow");
    MainWindowProc(standIn.handle, WM_DESTROY, 0, 0);
    EXPECT_EQ(top.header.endRequest, destroying ? 0 : -2);
    EXPECT_EQ(top.header.mainWindow == nullptr, !destroying);
    EXPECT_EQ(top.header.framePlayWindow == nullptr, !destroying);
  }
  Program().destroyingMainWindow = false;
}

TEST_F(WindowProceduresTest, TheBorderIsPaintedAroundTheFrameWindow) {
  for (const bool showsDesktop : {false, true}) {
    SCOPED_TRACE(showsDesktop ? "frame shows the desktop" : "plain frame");
    top.frame.flags = showsDesktop ? kFrameShowsDesktop : 0;
    UpdateWindow(main);
    test::Canvas canvas(400, 300, 0xFFFFFF);
    EXPECT_EQ(SendMessageW(main, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    const COLORREF border = showsDesktop ? kWhite : top.record.borderColour;
    EXPECT_EQ(canvas.At(5, 5), border);
    EXPECT_EQ(canvas.At(395, 295), border);
    EXPECT_EQ(canvas.At(39, 150), border);
    EXPECT_EQ(canvas.At(40, 150), kWhite) << "the frame window's own";
    EXPECT_EQ(canvas.At(359, 269), kWhite);
    EXPECT_EQ(canvas.At(360, 269), border);
  }
}

// Each class procedure runs with the right application current: the main
// window's with the topmost one, a frame window's with its own, and the
// one current before is current again afterwards.
TEST_F(WindowProceduresTest, EachWindowRunsWithItsApplicationCurrent) {
  RunningApplication child;
  child.record.parent = &top.record;
  Open(child);
  MakeFrameWindow(child, 0, 0);
  top.frame.flags = child.frame.flags = kFrameWithoutSurface;
  top.frame.backgroundColour = RGB(1, 2, 3);
  child.frame.backgroundColour = RGB(40, 50, 60);

  SetCurrentApplication(&top.record);
  test::Canvas canvas(320, 240, 0xFFFFFF);
  UpdateWindow(child.record.frameWindow);
  EXPECT_EQ(SendMessageW(child.record.frameWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
  EXPECT_EQ(canvas.At(160, 120), child.frame.backgroundColour);
  EXPECT_EQ(CurrentApplication(), &top.record);

  SetCurrentApplication(&child.record);
  SendMessageW(main, WM_COMMAND, kCommandRestartApplication, 0);
  EXPECT_EQ(top.header.endRequest, 4);
  EXPECT_EQ(child.header.endRequest, 0);
  EXPECT_EQ(CurrentApplication(), &child.record);
}

TEST_F(WindowProceduresTest, TheSteppingTimerRunsOneCycleOfAFrameThatKeepsRunning) {
  test::FakeFrameRun run;
  const struct {
    std::uint16_t headerFlags;
    std::uint32_t state;
    int cycles;
  } cases[] = {
      {kHeaderKeepRunningInModalLoops, ApplicationFrameRunning, 1},
      {0, ApplicationFrameRunning, 0},
      {kHeaderKeepRunningInModalLoops, ApplicationEnteringFrame, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.headerFlags << ", state " << c.state);
    run.calls.clear();
    top.record.header.flags2 = c.headerFlags;
    top.record.state = c.state;
    SendMessageW(main, WM_TIMER, kModalStepTimer, 0);
    EXPECT_EQ(run.Count("RunFrameCycle"), c.cycles);
    EXPECT_EQ(top.record.modalStep, 0u);
  }
}

}  // namespace
}  // namespace qvx::player
