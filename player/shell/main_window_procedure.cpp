#include "shell/main_window_procedure.h"

#include "qvx/play_windows.h"
#include "runner/frames/frame_record.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/menu_commands.h"
#include "shell/modal_loop.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kClosedWindow = 1;

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProcW(window, message, wParam, lParam);
}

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
  if (globals.mainWindow == window) {
    globals.mainWindow = nullptr;
    globals.mainPlayWindow = nullptr;
  }
  ForgetWindowOfApplications(window, &ApplicationRecord::mainWindow, &ApplicationRecord::mainPlayWindow);
}

// The close box, and a close request from outside, ask the application to
// quit unless the close command is switched off; the window stays.
LRESULT RequestClose(HWND window) {
  if (!Options().noCloseCommand) PostMessageW(window, WM_COMMAND, kCommandQuit, 0);
  return 0;
}

// The application's border colour around the frame window.
LRESULT EraseBorder(HWND window, HDC dc) {
  if (IsIconic(window)) return 1;
  const ApplicationRecord* application = CurrentApplication();
  const FrameRecord* frame = Globals().frame;
  if (frame && (frame->flags & kFrameShowsDesktop)) return 1;
  RECT frameBox;
  const RECT* excluded = nullptr;
  HWND frameWindow = Globals().frameWindow;
  if (!application->parent && frameWindow && GetWindowRect(frameWindow, &frameBox)) {
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&frameBox), 2);
    excluded = &frameBox;
  }
  FillWindowBackground(window, dc, application->borderColour, excluded);
  return 1;
}

void LimitToScreen(MINMAXINFO& limits) {
  const ProgramState& program = Program();
  limits.ptMaxSize = POINT{program.screenWidth, program.screenHeight};
  limits.ptMaxTrackSize = limits.ptMaxSize;
  limits.ptMaxPosition = POINT{0, 0};
}

}  // namespace

LRESULT CALLBACK MainWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const ScopedCurrentApplication current(TopLevelApplication(CurrentApplication()));
  return MainWindowProc(window, message, wParam, lParam);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPrivateQueryMessage && wParam == kMainWindowQuery) return 0;
  RunHeader* header = Globals().runHeader;
  if (header) {
    const HookOutcome hooks = OfferToFrameHooks(window, message, wParam, lParam);
    if (hooks.answer) return *hooks.answer;
    if (hooks.passOn) return message == WM_CREATE ? 0 : PassOn(window, message, wParam, lParam);
  }
  if (Program().destroyingMainWindow) {
    if (message == WM_DESTROY) {
      KillTimer(window, kModalStepTimer);
      ForgetMainWindow(window);
    }
    return PassOn(window, message, wParam, lParam);
  }
  ApplicationRecord* application = CurrentApplication();
  switch (message) {
    case WM_DESTROY:
      KillTimer(window, kModalStepTimer);
      if (header) ForgetWindows(*header);
      ForgetMainWindow(window);
      break;
    case WM_CLOSE:
      return RequestClose(window);
    case WM_PAINT: {
      // The frame window shows the picture; the border is erased.
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      if (application) return EraseBorder(window, reinterpret_cast<HDC>(wParam));
      break;
    case WM_GETMINMAXINFO:
      LimitToScreen(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_COMMAND:
      if (lParam == 0 && header && application) {
        if (auto answer = HandleMenuCommand(*application, *header, LOWORD(wParam))) return *answer;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) return RequestClose(window);
      break;
    case WM_TIMER:
      if (wParam == kModalStepTimer && application) StepApplicationInModalLoop(*application, false);
      break;
    default:
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

}  // namespace qvx::player
