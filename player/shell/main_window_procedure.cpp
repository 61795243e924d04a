/*
 * Answers the main window's messages. Each passes a row of filters before the switch sees it: the
 * block while a sub-application is modal, the private query, the running frame's hooks, and the
 * short path during teardown. The switch then raises events, runs menu commands and keeps the
 * window's size and border in order. A case that breaks out goes on to the library's window
 * procedure, while one that returns has settled the message. The run header and the current
 * application can both be null, so cases test them before use.
 */
#include "shell/main_window_procedure.h"

#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "events/event_engine.h"
#include "objects/display/sub_application_frames.h"
#include "qvx/play_windows.h"
#include "runner/cycle/frame_pause.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/main_window.h"
#include "shell/menu/menu_item_drawing.h"
#include "shell/menu_commands.h"
#include "shell/modal_loop.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"
#include "shell/window_sizing.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kClosedWindow = 1;

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProcW(window, message, wParam, lParam);
}

// The frame is asked to quit because its windows are going; the header holds its own copies of the
// handles, which ForgetMainWindow does not touch.
void ForgetWindows(RunHeader& header) {
  RequestFrameEnd(header, kEndQuit, kClosedWindow);
  header.framePlayWindow = nullptr;
  header.mainPlayWindow = nullptr;
  header.frameWindow = nullptr;
  header.mainWindow = nullptr;
  header.topWindow = nullptr;
}

// The window is going, and the library frees its play window with it: no
// copy of either may outlive it.
void ForgetMainWindow(HWND window) {
  RuntimeGlobals& globals = Globals();
  // The globals are cleared only while they still name this window, so a late WM_DESTROY cannot
  // wipe the handle of another one.
  if (globals.mainWindow == window) {
    globals.mainWindow = nullptr;
    globals.mainPlayWindow = nullptr;
  }
  ForgetWindowOfApplications(window, &ApplicationRecord::mainWindow, &ApplicationRecord::mainPlayWindow);
}

// The close box, and a close request from outside, ask the application to
// quit unless the close command is switched off; the window stays.
LRESULT RequestClose(HWND window) {
  // Posted rather than sent, so the command runs from a message loop after this message is
  // answered. Returning 0 without passing the message on is what keeps the window from being
  // destroyed.
  if (!Options().noCloseCommand) PostMessageW(window, WM_COMMAND, kCommandQuit, 0);
  return 0;
}

// The application's border colour around the frame window.
LRESULT EraseBorder(HWND window, HDC dc) {
  // An answer of 1 says the background is done, so nothing is painted over a minimised window or,
  // below, over the desktop a frame shows.
  if (IsIconic(window)) return 1;
  const ApplicationRecord* application = CurrentApplication();
  const FrameRecord* frame = Globals().frame;
  if (frame && (frame->flags & kFrameShowsDesktop)) return 1;
  RECT frameBox;
  const RECT* excluded = nullptr;
  HWND frameWindow = Globals().frameWindow;
  if (!application->parent && frameWindow && GetWindowRect(frameWindow, &frameBox)) {
    // Given exactly two points, the call treats them as a rectangle and keeps left below right
    // even when the window has a mirrored layout.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&frameBox), 2);
    excluded = &frameBox;
  }
  FillWindowBackground(window, dc, application->borderColour, excluded);
  return 1;
}

void LimitToScreen(MINMAXINFO& limits) {
  const ProgramState& program = Program();
  // A maximised window covers the whole screen from its corner, and dragging cannot make it
  // larger.
  limits.ptMaxSize = POINT{program.screenWidth, program.screenHeight};
  limits.ptMaxTrackSize = limits.ptMaxSize;
  limits.ptMaxPosition = POINT{0, 0};
}

// What a modally running sub-application leaves the main window: no
// clicks, no activation, no commands; only restoring goes through.
std::optional<LRESULT> WhileSubApplicationIsModal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // An empty result lets the caller handle the message as usual; any value, 0 included, ends it
  // there.
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATEANDEAT;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing, here and wherever a system command is tested.
      return (wParam & 0xFFF0) == SC_RESTORE ? PassOn(window, message, wParam, lParam) : 0;
    default:
      return std::nullopt;
  }
}

// In full screen the frame window is hidden and the main window takes the
// mouse: its points are the frame window's.
bool FrameWindowHiddenInFullScreen() {
  HWND frameWindow = Globals().frameWindow;
  return Globals().fullScreen && frameWindow && !IsWindowVisible(frameWindow);
}

LPARAM PointInFrameWindow(HWND window, LPARAM lParam) {
  // The macros keep the sign, which a plain LOWORD would lose for points left of or above the
  // window.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(window, Globals().frameWindow, &point, 1);
  // The casts keep the low 16 bits, so -5 travels as 0xFFFB and is read back as -5.
  return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The range runs from mouse movement through the middle button's double click and stops short of
// the wheel, whose point is in screen coordinates. Left and right double clicks keep the main
// window's own point.
bool MapsMousePoint(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && message != WM_LBUTTONDBLCLK &&
         message != WM_RBUTTONDBLCLK;
}

bool RunningFrame(const ApplicationRecord& application) {
  return application.state == ApplicationFrameRunning && Globals().runHeader;
}

void PauseUnlessRunningMinimised(const ApplicationRecord& application, bool pause) {
  // The same test guards pausing and resuming, so an application that runs while minimised is
  // never resumed from a pause it did not get here.
  if (!RunningFrame(application) || (application.header.flags2 & kHeaderRunWhileMinimised)) return;
  RunHeader& header = *Globals().runHeader;
  if (pause) {
    PauseRunningFrame(header);
  } else {
    ResumeRunningFrame(header);
  }
}

// Before maximising: the frame window (or the main window) centred on the
// screen at its client size.
void CentreBeforeMaximising(const ApplicationRecord& application, HWND window) {
  const std::uint16_t flags1 = application.header.flags1;
  if ((application.header.flags2 & kHeaderFrameNotCentred) || (flags1 & kHeaderStretchedWindow) || IsZoomed(window)) {
    return;
  }
  HWND target = Globals().frameWindow ? Globals().frameWindow : window;
  RECT client{};
  GetClientRect(target, &client);
  const ProgramState& program = Program();
  std::int32_t freeHeight = program.screenHeight;
  if (flags1 & kHeaderCaptionTakesHeight) freeHeight -= GetSystemMetrics(SM_CYCAPTION);
  // On a 1920 x 1080 screen a 640 x 480 client goes to 640, 300; with a caption of 23 pixels taken
  // off the height, the top is (1057 - 480) / 2 = 288.
  SetWindowPos(target, nullptr, (program.screenWidth - client.right) / 2, (freeHeight - client.bottom) / 2,
               client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void HandleSystemCommand(const ApplicationRecord& application, HWND window, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      PauseUnlessRunningMinimised(application, true);
      break;
    case SC_MAXIMIZE:
      // The window still has its old state here, because the library's procedure that changes it
      // runs afterwards. Only a minimised window was paused, so going between normal and maximised
      // resumes nothing.
      if (IsIconic(window)) PauseUnlessRunningMinimised(application, false);
      CentreBeforeMaximising(application, window);
      break;
    case SC_RESTORE:
      if (IsIconic(window)) PauseUnlessRunningMinimised(application, false);
      break;
    default:
      break;
  }
}

void RedrawFrameAndBackground(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Back in front in full screen: the whole picture and the palette again.
void Reactivated(HWND window) {
  if (!Globals().fullScreen || !Globals().framePlayWindow) return;
  AddUpdateRect(Globals().framePlayWindow, nullptr);
  // This comes back through MainWindowProc, whose palette case hands the message to the child
  // windows and invalidates this one.
  SendMessageW(window, WM_QUERYNEWPALETTE, 0, 0);
  if (RunHeader* header = Globals().runHeader) header->state->redrawFlags |= kRedrawLayers;
  RedrawFrameAndBackground(window);
}

// The main window kept on a screen whose size changed.
void FitToScreen(HWND window) {
  UpdateScreenSize();
  if (!IsZoomed(window)) {
    const ProgramState& program = Program();
    RECT box{};
    GetWindowRect(window, &box);
    // The size is cut first, since the position depends on it: a window 1200 wide at 900 on a
    // screen 1280 wide moves to 80. A negative position stays as it is.
    const std::int32_t width = std::min<std::int32_t>(box.right - box.left, program.screenWidth);
    const std::int32_t height = std::min<std::int32_t>(box.bottom - box.top, program.screenHeight);
    const std::int32_t x = std::min<std::int32_t>(box.left, program.screenWidth - width);
    const std::int32_t y = std::min<std::int32_t>(box.top, program.screenHeight - height);
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RedrawFrameAndBackground(window);
}

void UpdateMenuState(const ApplicationRecord& application, HMENU menu) {
  CheckSoundItems(menu);
  EnableMenuItem(menu, kCommandFramePassword, MF_BYCOMMAND | (application.framePasswords ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(menu, kCommandHelp, MF_BYCOMMAND | (application.helpFile ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

LRESULT CALLBACK MainWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The main window belongs to the top-level application, so its messages are handled with that
  // one as current even when they arrive while a sub-application is.
  const ScopedCurrentApplication current(TopLevelApplication(CurrentApplication()));
  return MainWindowProc(window, message, wParam, lParam);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Program().modalSubApplications) {
    if (auto answer = WhileSubApplicationIsModal(window, message, wParam, lParam)) return *answer;
  }
  // Answered before the hooks, so no hook can change the reply.
  if (message == kPrivateQueryMessage && wParam == kMainWindowQuery) return 0;
  RunHeader* header = Globals().runHeader;
  ApplicationRecord* application = CurrentApplication();
  if (header) {
    LPARAM offered = lParam;
    if (MapsMousePoint(message) && application && !application->parent && FrameWindowHiddenInFullScreen()) {
      offered = PointInFrameWindow(window, lParam);
    }
    // The hooks get the converted point, but the library's procedure and the switch still get the
    // original lParam.
    const HookOutcome hooks = OfferToFrameHooks(window, message, wParam, offered);
    if (hooks.answer) return *hooks.answer;
    if (hooks.passOn) return message == WM_CREATE ? 0 : PassOn(window, message, wParam, lParam);
  }
  // During teardown the switch is skipped, so no event, menu command or sizing starts on a window
  // that is going; the timer and the stored handles are still dealt with.
  if (Program().destroyingMainWindow) {
    if (message == WM_DESTROY) {
      KillTimer(window, kModalStepTimer);
      ForgetMainWindow(window);
    }
    return PassOn(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_CREATE:
      DragAcceptFiles(window, TRUE);
      break;
    case WM_DESTROY:
      KillTimer(window, kModalStepTimer);
      if (header) ForgetWindows(*header);
      ForgetMainWindow(window);
      break;
    case WM_SIZE:
      if (application) return HandleMainWindowSize(*application, window, wParam);
      break;
    case WM_CLOSE:
      return RequestClose(window);
    case WM_PAINT: {
      // The frame window shows the picture; the border is erased.
      PAINTSTRUCT paint;
      // The empty pair marks the window as painted, without which WM_PAINT would keep coming.
      // BeginPaint also sends WM_ERASEBKGND when the background is due, and that draws the border.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      if (application) return EraseBorder(window, reinterpret_cast<HDC>(wParam));
      break;
    case WM_ACTIVATEAPP:
      if (wParam) Reactivated(window);
      break;
    case WM_GETMINMAXINFO:
      LimitToScreen(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (application && item.CtlType == ODT_MENU) {
        MeasureMenuItem(*application, item);
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (application && item.CtlType == ODT_MENU) {
        DrawMenuItem(*application, item);
        return TRUE;
      }
      break;
    }
    case WM_DISPLAYCHANGE:
      FitToScreen(window);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The event comes before the accelerator, so a key that is also a shortcut still raises it.
      // System keys raise none.
      if (message == WM_KEYDOWN && header) Events().RaiseKeyPressedEvent(static_cast<std::uint32_t>(wParam));
      if (application && TranslateApplicationAccelerator(*application, message, wParam, lParam)) return 0;
      break;
    case WM_COMMAND:
      // Menus and accelerators send a zero lParam, while controls send their handle. A command
      // without an answer goes on to the library.
      if (lParam == 0 && header && application) {
        if (auto answer = HandleMenuCommand(*application, *header, LOWORD(wParam))) return *answer;
      }
      break;
    case WM_SYSCOMMAND:
      // Caught here, so the window menu's close command obeys the same option as WM_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE) return RequestClose(window);
      if (application) HandleSystemCommand(*application, window, wParam);
      break;
    case WM_TIMER:
      if (wParam == kModalStepTimer && application) StepApplicationInModalLoop(*application, false);
      break;
    case WM_INITMENU:
      if (application) UpdateMenuState(*application, reinterpret_cast<HMENU>(wParam));
      break;
    case WM_MOUSEMOVE:
      if (header) Events().ResetInactivityCounter();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      // Clicks count here only while the frame window is hidden. A sub-application is offered the
      // click first, in the frame window's coordinates, and the event is raised only if it does
      // not take it.
      if (FrameWindowHiddenInFullScreen() &&
          !(header && ForwardClickToSubApplication(*header, message, PointInFrameWindow(window, lParam)))) {
        Events().RaiseMouseClickEvents(message);
      }
      break;
    case WM_MOUSEWHEEL:
      if (header) Events().RaiseMouseWheelEvent(wParam);
      break;
    case WM_DROPFILES:
      if (header) Events().RaiseFilesDroppedEvent(reinterpret_cast<HDROP>(wParam));
      // This frees the drop's memory, also when no frame runs, so the event must have read the
      // file names before it returns.
      DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_QUERYNEWPALETTE:
      // The system sends palette messages to top-level windows only, so the child windows learn of
      // them through this.
      SendToAllDescendants(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return 1;
    case WM_PALETTECHANGED:
      SendToAllDescendants(window, message, wParam, lParam);
      break;
    case MM_MCINOTIFY:
      if (header) return AnswerMidiNotification(wParam);
      break;
    default:
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

}  // namespace qvx::player
