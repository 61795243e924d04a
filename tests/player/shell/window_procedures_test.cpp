/*
 * Sends real Windows messages to a main window and its frame windows and checks what they do to
 * the running application. The fixture opens an application record with a frame, a run header and
 * windows, makes it current, and the tests read the outcome from the header's end request, the
 * pause count, the window styles or painted pixels. WindowMessagesTest adds an event engine that
 * records what it is handed. Much of the state is program-wide, such as the current application,
 * the options and the full-screen flags, so tests put back what they change where later ones would
 * see it.
 */
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windowsx.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "events/event_engine.h"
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
#include "shell/program_state.h"
#include "support/canvas.h"
#include "support/dialog_script.h"
#include "support/fake_frame_run.h"
#include "support/recording_sound_calls.h"

namespace qvx::player {
namespace {

// Set on a frame, this makes its window paint the frame's background colour itself when asked to
// erase, which shows whose frame was used.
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

  // Header, frame and record point at one another inside the same object. It must therefore stay
  // where it was made: a copy would still point into the original.
  RunningApplication() {
    header.state = &state;
    frame.runHeader = &header;
    record.currentFrame = &frame;
    // Commands are obeyed in this state. Tests of fades and of entering a frame set another one.
    record.state = ApplicationFrameRunning;
    record.header.frameRate = 50;
  }
};

// Builds a main window with a client area of 400 x 300 and a frame window of 320 x 240 at (40, 30)
// inside it. A border of 40 pixels left and right and 30 above and below remains, and several
// tests count on those numbers.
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
    // The outer size is worked out from the styles the window really has, so that the client area
    // comes to exactly 400 x 300. FALSE says that there is no menu bar to allow for.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)));
    SetWindowPos(main, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOMOVE);
    // Shown without activation, so the test does not take the focus.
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
    // CreateFrameWindow works for the current application, so the right one must be selected
    // first. It is still current on return, and a test that wants another must select it again.
    SetCurrentApplication(&application.record);
    ASSERT_EQ(CreateFrameWindow(main, WS_CHILD | WS_VISIBLE, 0), 0);
    SetWindowPos(application.record.frameWindow, nullptr, x, y, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A message posted to the main window, taken off the queue.
  bool TakePosted(UINT message, WPARAM wParam) {
    MSG posted;
    // The filter takes one kind of message from one window and leaves the others queued. False
    // means that none was posted, which some tests expect.
    if (!PeekMessageW(&posted, main, message, message, PM_REMOVE)) return false;
    EXPECT_EQ(posted.wParam, wParam);
    // Dispatching runs the window procedure, so the effects of the posted message are there to be
    // checked when this returns.
    DispatchMessageW(&posted);
    return true;
  }

  RunningApplication top;
  HWND main = nullptr;

 private:
  std::vector<RunningApplication*> opened_;
};

// During a fade in or out, or with a control as the sender, a command must leave the request at 0.
// Otherwise quitting gives -2 and restarting 4, both with parameter 1.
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
    // A non-zero lParam says that a control sent the message. Any window handle will do for that,
    // so the main window's own is used.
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
  // The script runs while the box is open and has to close it, because the SendMessageW below
  // returns only when the modal box has ended. The calls are copied here to show that the pause
  // came first and the resume had not yet happened.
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
  // The count stays at 1: the second command came during a fade and opened nothing.
  EXPECT_EQ(script.dialogs.size(), 1u);
  // The name is a local array, while the record belongs to the fixture and lives longer.
  top.record.name = nullptr;
}

TEST_F(WindowProceduresTest, TheCloseBoxAsksToQuitUnlessSwitchedOff) {
  for (const bool noCloseCommand : {false, true}) {
    SCOPED_TRACE(noCloseCommand ? "/NOX" : "plain");
    Options().noCloseCommand = noCloseCommand;
    top.header.endRequest = 0;
    // The close box does not act at once. It posts a quit command to the window, and the request
    // appears when TakePosted dispatches that command. Under the option nothing is posted and the
    // request stays 0.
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
    // This dispatches the WM_CLOSE itself. Handling it posts the quit command, which the second
    // TakePosted below finds.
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
  // The record gets its own copies of the window handles first, so that clearing them can be seen.
  // Otherwise these checks would pass on fields that were null all along.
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
  // Making an application current copies its windows into the globals. Going away and back would
  // bring a stale handle up again if one were left in the record.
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
  // A maximised window with a sizing border normally starts a few pixels outside the screen. The
  // handler must move it to (0, 0), as the start value of -8 would otherwise stay.
  limits.ptMaxPosition = POINT{-8, -8};
  SendMessageW(main, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMaxSize.x, 1000);
  EXPECT_EQ(limits.ptMaxSize.y, 700);
  EXPECT_EQ(limits.ptMaxTrackSize.x, 1000);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 700);
  EXPECT_EQ(limits.ptMaxPosition.x, 0);
  EXPECT_EQ(limits.ptMaxPosition.y, 0);
}

// In the program's own teardown the message changes neither the end request nor the header's
// windows. At any other time it asks for the end with -2 and clears them.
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
    // Outstanding painting is finished first, so that the erase below is the one being checked.
    UpdateWindow(main);
    // The canvas starts white, and white afterwards means not painted. The handler must leave out
    // the area of the frame window, which paints itself.
    test::Canvas canvas(400, 300, 0xFFFFFF);
    EXPECT_EQ(SendMessageW(main, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
    // When the frame shows the desktop the border is not painted, so the canvas keeps its white
    // there too.
    const COLORREF border = showsDesktop ? kWhite : top.record.borderColour;
    EXPECT_EQ(canvas.At(5, 5), border);
    EXPECT_EQ(canvas.At(395, 295), border);
    // The frame window covers columns 40 to 359 and rows 30 to 269. These points lie directly on
    // both sides of its edges, where an error of one pixel would show.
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

  // The application that does not own the window is made current on purpose. The child's colour on
  // the canvas then proves that the procedure switched, and the check after it that it switched
  // back.
  SetCurrentApplication(&top.record);
  test::Canvas canvas(320, 240, 0xFFFFFF);
  UpdateWindow(child.record.frameWindow);
  EXPECT_EQ(SendMessageW(child.record.frameWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0), 1);
  EXPECT_EQ(canvas.At(160, 120), child.frame.backgroundColour);
  EXPECT_EQ(CurrentApplication(), &top.record);

  SetCurrentApplication(&child.record);
  // Here the child is current, yet the restart request must land in the topmost application's
  // header and leave the child's at 0.
  SendMessageW(main, WM_COMMAND, kCommandRestartApplication, 0);
  EXPECT_EQ(top.header.endRequest, 4);
  EXPECT_EQ(child.header.endRequest, 0);
  EXPECT_EQ(CurrentApplication(), &child.record);
}

// Both conditions are needed: the header flag that lets a frame run on in modal loops, and the
// running state. Either one missing gives no cycle.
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
    // The step marker must be back at 0 in all three rows, also when no cycle ran.
    EXPECT_EQ(top.record.modalStep, 0u);
  }
}


// What the window procedures hand the event engine, by name and argument,
// and the run header's pause count at each call.
class RecordingWindowEvents final : public EventsWithoutLists {
 public:
  // Keeps a reference to the run header's state and reads the pause count from it at each call, so
  // the state must outlive this object.
  explicit RecordingWindowEvents(const RunHeaderState& state) : state_(state) {}

  std::vector<std::string> calls;
  std::vector<std::uint32_t> pauseCounts;

  void RaiseStoryboardEvent(RunHeader&, std::uint32_t code) override { Note("storyboard", code); }
  // False leaves the command to its built-in action. The test of the pause command relies on it:
  // the box opens after this event.
  bool RaiseMenuCommandEvent(std::uint16_t command, std::uint16_t) override {
    Note("menu", command);
    return false;
  }
  void RaiseKeyPressedEvent(std::uint32_t key) override { Note("key", key); }
  void RaiseMouseClickEvents(UINT message) override { Note("click", message); }
  void RaiseMouseWheelEvent(WPARAM wheel) override { Note("wheel", static_cast<std::uint64_t>(wheel)); }
  void RaiseFilesDroppedEvent(HDROP files) override {
    // With the index 0xFFFFFFFF, DragQueryFileW returns the number of files instead of a name.
    Note("files", static_cast<std::uint64_t>(DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0)));
  }
  void ResetInactivityCounter() override { Note("inactivity", 0); }

 private:
  // Both lists grow together, so an index in one belongs to the same call in the other.
  void Note(const char* name, std::uint64_t value) {
    calls.push_back(std::string(name) + " " + std::to_string(value));
    pauseCounts.push_back(state_.pauseCount);
  }
  const RunHeaderState& state_;
};

// Adds the recording event engine and links the header, the globals and the application to one
// another, as handlers may reach the run from any of them.
class WindowMessagesTest : public WindowProceduresTest {
 protected:
  WindowMessagesTest() : events(top.state), scope(events) {
    top.frame.runHeader = &top.header;
    Globals().runHeader = &top.header;
    top.header.application = &top.record;
  }
  ~WindowMessagesTest() override {
    // These values are program-wide and outlive the fixture. Left set, they would change how the
    // next test's windows behave.
    Globals().fullScreen = 0;
    Globals().soundFlags = 0;
    Program().modalSubApplications = 0;
    if (top.record.menu) DestroyMenu(top.record.menu);
  }

  // Declared before the scope that installs it. Members go in reverse order, so the engine is
  // uninstalled before the recorder is destroyed.
  RecordingWindowEvents events;
  ScopedEventEngine scope;
};

TEST_F(WindowMessagesTest, AModalSubApplicationLeavesTheMainWindowNoClicksNorActivation) {
  Program().modalSubApplications = 1;
  // MA_NOACTIVATEANDEAT refuses the activation and also throws the click away, so neither has an
  // effect behind the modal sub-application.
  EXPECT_EQ(SendMessageW(main, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  Globals().fullScreen = 1;
  // With full screen on and the frame window hidden, the main window would pass clicks on. The
  // silence that follows is therefore due to the modal sub-application, and the last check shows
  // the same click arriving once that has gone.
  ShowWindow(top.record.frameWindow, SW_HIDE);
  for (const UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_NCLBUTTONDOWN}) {
    SendMessageW(main, message, 0, MAKELPARAM(60, 50));
  }
  SendMessageW(main, WM_COMMAND, kCommandQuit, 0);
  SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(events.calls.empty());
  EXPECT_EQ(top.header.endRequest, 0);
  EXPECT_FALSE(TakePosted(WM_COMMAND, kCommandQuit));

  Program().modalSubApplications = 0;
  SendMessageW(main, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 50));
  // 513 is WM_LBUTTONDOWN.
  EXPECT_EQ(events.calls, std::vector<std::string>{"click 513"}) << "full screen with the frame window hidden";
}

TEST_F(WindowMessagesTest, ThePauseCommandHoldsTheFrameUntilTheBoxClosesThenRaisesItsEnd) {
  top.state.cycleCount = 17;
  // Starts at a value that no cycle count gives, so the 17 found later must have been written when
  // the pause ended.
  top.state.pauseEndedCycle = -1;
  std::uint32_t pausedWhileShown = 0;
  std::vector<std::string> callsWhileShown;
  test::DialogScript script({[&](HWND dialog) {
    // Taken while the box is open: the pause count must be 1, and the menu event is the one event
    // raised so far.
    pausedWhileShown = top.state.pauseCount;
    callsWhileShown = events.calls;
    test::DialogScript::Command(dialog, IDOK);
  }});
  SendMessageW(main, WM_COMMAND, kCommandPause, 0);
  ASSERT_EQ(script.dialogs.size(), 1u);
  EXPECT_EQ(pausedWhileShown, 1u);
  EXPECT_EQ(callsWhileShown, std::vector<std::string>{"menu 1012"}) << "the end waits for the box";
  EXPECT_EQ(events.calls, (std::vector<std::string>{"menu 1012", "storyboard " + std::to_string(0xFFF8FFFDu)}));
  // The last recorded event is the end of the pause. A count of 1 here would mean that its
  // handlers ran in a frame still paused.
  EXPECT_EQ(events.pauseCounts.back(), 0u) << "resumed before the end is raised";
  EXPECT_EQ(top.state.pauseCount, 0u);
  EXPECT_EQ(top.state.pauseEndedCycle, 17);

  // No box over a display driver's full screen, nor during a fade.
  for (const bool fade : {false, true}) {
    // Over the display driver's full screen the menu event is still raised, but no box follows.
    // During a fade the command is dropped before the event, which gives 0 calls.
    events.calls.clear();
    Globals().fullScreen = fade ? 0 : 1;
    Globals().displayMode = fade ? 0 : kModeDisplayDriver;
    top.record.state = fade ? ApplicationFadingIn : ApplicationFrameRunning;
    SendMessageW(main, WM_COMMAND, kCommandPause, 0);
    EXPECT_EQ(events.calls.size(), fade ? 0u : 1u) << "only the menu event";
  }
  EXPECT_EQ(script.dialogs.size(), 1u) << "no box opened again";
  // The fixture's destructor resets the full-screen flag but not the display mode, so the test
  // does it.
  Globals().displayMode = 0;
}

TEST_F(WindowMessagesTest, SwitchingSoundsOffStopsThemAndTheMenuFollows) {
  test::RecordingSoundCalls sound;
  top.record.menu = CreateMenu();
  AppendMenuW(top.record.menu, MF_STRING | MF_CHECKED, kCommandSamples, L"Samples");
  AppendMenuW(top.record.menu, MF_STRING | MF_CHECKED, kCommandMusic, L"Music");
  Globals().soundFlags = kSoundSamplesOn | kSoundMusicOn;
  // Reads the mark from the menu itself, not from the sound flags, so the two are checked
  // separately.
  const auto checked = [&](UINT item) { return (GetMenuState(top.record.menu, item, MF_BYCOMMAND) & MF_CHECKED) != 0; };

  // The command is a switch: the first one turns the music off and stops it, a later one turns it
  // on again without any stop. The samples' flag and mark must not move with it.
  SendMessageW(main, WM_COMMAND, kCommandMusic, 0);
  EXPECT_EQ(Globals().soundFlags, kSoundSamplesOn);
  ASSERT_EQ(sound.Count("StopSound"), 1);
  EXPECT_EQ(sound.Last("StopSound")->flags, 2u) << "the music";
  EXPECT_FALSE(checked(kCommandMusic));
  EXPECT_TRUE(checked(kCommandSamples));
  EXPECT_EQ(top.state.pauseCount, 0u);

  SendMessageW(main, WM_COMMAND, kCommandSamples, 0);
  EXPECT_EQ(Globals().soundFlags, 0u);
  EXPECT_EQ(sound.Last("StopSound")->flags, 1u) << "the samples";
  EXPECT_FALSE(checked(kCommandSamples));

  SendMessageW(main, WM_COMMAND, kCommandMusic, 0);
  EXPECT_EQ(Globals().soundFlags, kSoundMusicOn);
  EXPECT_EQ(sound.Count("StopSound"), 2) << "switching on stops nothing";
  EXPECT_TRUE(checked(kCommandMusic));

  // Opening the menu sets the marks and what the application offers.
  CheckMenuItem(top.record.menu, kCommandMusic, MF_BYCOMMAND | MF_UNCHECKED);
  // These items are added enabled. Opening the menu must grey them, because the application has
  // neither passwords nor a help file. Once a help file is set, the next opening enables Help
  // again.
  AppendMenuW(top.record.menu, MF_STRING, kCommandFramePassword, L"Password");
  AppendMenuW(top.record.menu, MF_STRING, kCommandHelp, L"Help");
  SendMessageW(main, WM_INITMENU, reinterpret_cast<WPARAM>(top.record.menu), 0);
  EXPECT_TRUE(checked(kCommandMusic));
  EXPECT_FALSE(checked(kCommandSamples));
  EXPECT_TRUE(GetMenuState(top.record.menu, kCommandFramePassword, MF_BYCOMMAND) & MF_GRAYED) << "no passwords";
  EXPECT_TRUE(GetMenuState(top.record.menu, kCommandHelp, MF_BYCOMMAND) & MF_GRAYED) << "no help";
  wchar_t help[] = L"help.chm";
  top.record.helpFile = help;
  SendMessageW(main, WM_INITMENU, reinterpret_cast<WPARAM>(top.record.menu), 0);
  EXPECT_FALSE(GetMenuState(top.record.menu, kCommandHelp, MF_BYCOMMAND) & MF_GRAYED);
  // The path is a local array and must not stay in a record that lives longer.
  top.record.helpFile = nullptr;
}

TEST_F(WindowMessagesTest, MaximisingTakesCaptionAndBorderAwayAndRestoringGivesThemBack) {
  // In the second row the sizing border does not come back, as the header forbids it. In the third
  // the window keeps its caption and border even while maximised.
  const struct {
    const char* what;
    std::uint16_t flags1;
    std::uint16_t flags2;
    LONG_PTR maximised;
    LONG_PTR restored;
  } cases[] = {
      {"plain", 0, 0, 0, WS_CAPTION | WS_THICKFRAME},
      {"no sizing border", 0, kHeaderNoSizingBorder, 0, WS_CAPTION},
      {"the caption takes height", kHeaderCaptionTakesHeight, 0, WS_CAPTION | WS_THICKFRAME,
       WS_CAPTION | WS_THICKFRAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    top.record.header.flags1 = c.flags1;
    top.record.header.flags2 = c.flags2;
    // The round before may have left the window without its sizing border. Both bits are set again
    // so that the rows start alike.
    SetWindowLongPtrW(main, GWL_STYLE, GetWindowLongPtrW(main, GWL_STYLE) | WS_CAPTION | WS_THICKFRAME);
    ShowWindow(main, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(main));
    // Masked to the two styles under test, since maximising also changes other bits of the style.
    EXPECT_EQ(GetWindowLongPtrW(main, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), c.maximised);
    ShowWindow(main, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(main));
    EXPECT_EQ(GetWindowLongPtrW(main, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), c.restored);
  }
}

TEST_F(WindowMessagesTest, AMenuBarThatCameWhileMaximisedIsMadeGoodOnRestoring) {
  top.record.header.flags1 = kHeaderKeepAspectRatio | kHeaderStretchedWindow;
  RECT before{};
  GetWindowRect(main, &before);
  ShowWindow(main, SW_MAXIMIZE);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, L"Game");
  // The menu bar arrives while the window is maximised, so the size kept for restoring does not
  // allow for it.
  SetMenu(main, menu);
  ShowWindow(main, SW_RESTORE);
  RECT after{};
  GetWindowRect(main, &after);
  const int bar = GetSystemMetrics(SM_CYMENU);
  // The window grows by one bar and moves up by half of it, which keeps it centred where it was.
  // With a bar of 20 pixels it becomes 20 taller and starts 10 higher.
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + bar);
  EXPECT_EQ(after.top, before.top - bar / 2);
  // -1 means that nothing is remembered from before maximising, so a later restore makes no second
  // correction.
  EXPECT_EQ(Program().menuBarBeforeMaximise, -1);
  // Taken off the window first: a menu still attached would be destroyed together with the window,
  // and it is destroyed here.
  SetMenu(main, nullptr);
  DestroyMenu(menu);
}

// A hook that keeps the points of the mouse messages it is offered.
std::vector<POINT>& HookedPoints() {
  // Kept in a function's static variable because a hook is a plain function pointer and cannot
  // carry data of its own. It lasts beyond a test, so the user clears it first.
  static std::vector<POINT> points;
  return points;
}
std::uint32_t QVX_STDCALL PointHook(RunHeader*, HWND, UINT message, WPARAM, LPARAM lParam) {
  // The range ends before the wheel message, whose point is in screen coordinates and could not be
  // compared with the others.
  if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
    HookedPoints().push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  }
  // 0 lets the message go on, so the clicks still reach the event engine after the hook has seen
  // them.
  return 0;
}

TEST_F(WindowMessagesTest, InFullScreenTheMainWindowsClicksAreTheFrameWindows) {
  top.state.frameHooks[0] = PointHook;
  top.state.frameHookCount = 1;
  HookedPoints().clear();
  SendMessageW(main, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 80));
  EXPECT_TRUE(events.calls.empty()) << "the frame window takes its own clicks";
  // Outside full screen the frame window receives its own clicks, and the main window raises no
  // event for them. With it hidden in full screen, the main window must stand in.
  Globals().fullScreen = 1;
  ShowWindow(top.record.frameWindow, SW_HIDE);
  SendMessageW(main, WM_RBUTTONDOWN, 0, MAKELPARAM(100, 80));
  SendMessageW(main, WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 80));
  SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(41, 31));
  // 516 is WM_RBUTTONDOWN and 515 WM_LBUTTONDBLCLK. The move raises no click and just resets the
  // inactivity counter.
  EXPECT_EQ(events.calls, (std::vector<std::string>{"click 516", "click 515", "inactivity 0"}));
  // Four messages give four points, so no message is offered to the hook twice. (60, 50) is (100,
  // 80) less the frame window's (40, 30), and (1, 1) is (41, 31) less the same. The other two
  // points stay in the main window's coordinates.
  ASSERT_EQ(HookedPoints().size(), 4u);
  // The frame window lies at (40, 30) in the main window.
  const POINT expected[] = {{100, 80}, {60, 50}, {100, 80}, {1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(HookedPoints()[i].x, expected[i].x);
    EXPECT_EQ(HookedPoints()[i].y, expected[i].y);
  }
  // Taken out before teardown, when the windows still receive messages.
  top.state.frameHookCount = 0;
}

std::uint32_t g_hookAnswer = 0;
std::uint32_t QVX_STDCALL AnsweringHook(RunHeader* header, HWND, UINT, WPARAM, LPARAM) {
  // The hook leaves 1234 in the header's state on every call, but its return value decides whether
  // that is used: with 0x40 it becomes the message's answer, with 0x10 and 0x04 the answer is 0.
  header->state->frameHookAnswer = 1234;
  return g_hookAnswer;
}

TEST_F(WindowMessagesTest, HookAnswersDecideWhatTheProceduresAnswer) {
  top.state.frameHooks[0] = AnsweringHook;
  top.state.frameHookCount = 1;
  const struct {
    std::uint32_t answer;
    UINT message;
    LRESULT main;
  } cases[] = {
      {0x10, WM_CREATE, 0},
      {0x04, WM_GETMINMAXINFO, 0},
      {0x40, WM_USER, 1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    g_hookAnswer = c.answer;
    // WM_GETMINMAXINFO needs a valid structure behind lParam. The other two messages get the same
    // pointer, which does no harm since the hook answers for them.
    MINMAXINFO limits{};
    EXPECT_EQ(SendMessageW(main, c.message, 0, reinterpret_cast<LPARAM>(&limits)), c.main);
    // The frame window's procedure must treat the hook's answer as the main window's does.
    EXPECT_EQ(SendMessageW(top.record.frameWindow, c.message, 0, reinterpret_cast<LPARAM>(&limits)), c.main);
  }
  top.state.frameHookCount = 0;
}

TEST_F(WindowMessagesTest, KeysWheelsDroppedFilesAndTheMusicsEndReachTheirTriggers) {
  test::RecordingSoundCalls sound;
  SendMessageW(main, WM_KEYDOWN, 'A', 0);
  // The wheel distance lies in the high word: -120 is 0xFF88 in 16 bits, so the event receives
  // 0xFF880000.
  SendMessageW(main, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  SendMessageW(top.record.frameWindow, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(top.record.frameWindow, WM_MBUTTONDBLCLK, 0, 0);

  // A drop of two files, released once the event has read it.
  const wchar_t names[] = L"a.txt\0b.txt\0";
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + sizeof names + 2);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  // The names follow the header directly, as wide characters. The written zero and the literal's
  // own closing zero together form the double zero that ends the list.
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::memcpy(files + 1, names, sizeof names);
  GlobalUnlock(drop);
  SendMessageW(main, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  // An invalid handle shows that the window procedure has freed the drop, which is why the test
  // does not free it.
  EXPECT_EQ(GlobalFlags(drop), GMEM_INVALID_HANDLE);

  EXPECT_EQ(events.calls, (std::vector<std::string>{"key 65", "wheel " + std::to_string(0xFF880000u), "key 32",
                                                    "click 521", "files 2"}));
  constexpr UINT kSuccessful = 1;
  constexpr UINT kAborted = 4;
  // An aborted piece was stopped on purpose and calls for nothing. Only the notice of a piece that
  // played to its end leads to the call, and the frame window must handle it like the main window.
  EXPECT_EQ(SendMessageW(main, MM_MCINOTIFY, kAborted, 0), 0);
  EXPECT_EQ(sound.Count("StopSound"), 0);
  EXPECT_EQ(SendMessageW(top.record.frameWindow, MM_MCINOTIFY, kSuccessful, 0), 0);
  ASSERT_EQ(sound.Count("StopSound"), 1);
  EXPECT_EQ(sound.Last("StopSound")->flags, 2u);
  EXPECT_EQ(sound.Last("StopSound")->sound, -1) << "replays looping music";
}

TEST_F(WindowMessagesTest, MinimisingPausesTheRunningFrameUnlessItRunsMinimised) {
  for (const bool runsMinimised : {false, true}) {
    SCOPED_TRACE(runsMinimised ? "runs minimised" : "plain");
    top.record.header.flags2 = runsMinimised ? kHeaderRunWhileMinimised : 0;
    // Sent as the system command that the minimise box gives, so the pause comes from the
    // procedure under test.
    SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_EQ(top.state.pauseCount, runsMinimised ? 0u : 1u);
    SendMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(main));
    // The restore must take back exactly what minimising added. A count left at 1 would hold the
    // frame for good, one lowered without a pause would go below 0.
    EXPECT_EQ(top.state.pauseCount, 0u);
  }
}

// Without flags the close box ends the sub-application with -2. 0x8000 hides it instead, and 0x800
// makes the box do nothing, also when both are set. The parent's own request stays 0 in all rows.
TEST_F(WindowMessagesTest, ASubApplicationsCloseBoxHidesOrEndsIt) {
  RunningApplication child;
  child.record.parent = &top.record;
  Open(child);
  MakeFrameWindow(child, 0, 0);
  SetCurrentApplication(&top.record);
  const struct {
    std::uint32_t flags;
    bool hidden;
    std::int16_t request;
  } cases[] = {{0, false, -2}, {0x8000, true, 0}, {0x800, false, 0}, {0x8800, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    child.record.subApplicationFlags = c.flags;
    child.record.subApplicationHidden = 0;
    child.header.endRequest = 0;
    // An earlier row may have hidden the window, and it must be visible for the next one to mean
    // anything.
    ShowWindow(child.record.frameWindow, SW_SHOWNA);
    EXPECT_EQ(SendMessageW(child.record.frameWindow, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_EQ(child.record.subApplicationHidden, c.hidden ? 1 : 0);
    EXPECT_EQ(IsWindowVisible(child.record.frameWindow) == FALSE, c.hidden);
    EXPECT_EQ(child.header.endRequest, c.request);
    EXPECT_EQ(top.header.endRequest, 0);
  }
}

TEST_F(WindowMessagesTest, ASubApplicationsDescriptorFollowsItsWindow) {
  RunningApplication child;
  child.record.parent = &top.record;
  SubApplicationDescriptor descriptor{};
  child.record.descriptor = &descriptor;
  Open(child);
  MakeFrameWindow(child, 0, 0);
  SetCurrentApplication(&top.record);
  // The parent frame is scrolled by (100, 7). The window at (12, 34) therefore lies at 12 + 100 =
  // 112 and 34 + 7 = 41 in the frame.
  top.header.displayOriginX = 100;
  top.header.displayOriginY = 7;
  SetWindowPos(child.record.frameWindow, nullptr, 12, 34, 70, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(descriptor.width, 70);
  EXPECT_EQ(descriptor.height, 50);
  EXPECT_EQ(descriptor.x, 112) << "in the parent frame's coordinates";
  EXPECT_EQ(descriptor.y, 41);
  // With this flag the position is stored without the scroll offset, so (5, 6) stays (5, 6).
  child.record.subApplicationFlags = kSubApplicationClientSize;
  // SWP_NOSIZE makes this a pure move. The zeros passed as size are ignored and must not reach the
  // descriptor.
  SetWindowPos(child.record.frameWindow, nullptr, 5, 6, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  EXPECT_EQ(descriptor.x, 5);
  EXPECT_EQ(descriptor.y, 6);
  EXPECT_EQ(descriptor.width, 70) << "a move alone keeps the size";
}

}  // namespace
}  // namespace qvx::player
