#include "shell/frame_window_procedure.h"

#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "runner/frames/frame_record.h"
#include "shell/current_application.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProcW(window, message, wParam, lParam);
}

bool DisplayDriverDraws() { return Globals().displayMode & kModeDisplayDriver; }

bool IsMdiChild(HWND window) {
  const ApplicationRecord* application = CurrentApplication();
  return application && application->frameWindow == window &&
         (PlayWindows().Flags(application->framePlayWindow) & kWindowMdiChild);
}

}  // namespace

LRESULT CALLBACK FrameWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window not yet known as an application's frame window (its creation
  // messages) leaves the current application as it is.
  ApplicationRecord* application = FindApplicationOfWindow(window);
  const ScopedCurrentApplication current(application ? application : CurrentApplication());
  return FrameWindowProc(window, message, wParam, lParam);
}

LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPrivateQueryMessage) return 0;
  if (Globals().runHeader) {
    const HookOutcome hooks = OfferToFrameHooks(window, message, wParam, lParam);
    if (hooks.answer) return *hooks.answer;
    if (hooks.passOn) return PassOn(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_DESTROY: {
      // Not even making its application current again may bring it back.
      RuntimeGlobals& globals = Globals();
      globals.frameWindow = nullptr;
      globals.framePlayWindow = nullptr;
      ForgetWindowOfApplications(window, &ApplicationRecord::frameWindow, &ApplicationRecord::framePlayWindow);
      break;
    }
    case WM_ERASEBKGND: {
      const FrameRecord* frame = Globals().frame;
      if (frame && (frame->flags & kFrameNoSurfaceOfItsOwn) && !DisplayDriverDraws()) {
        FillWindowBackground(window, reinterpret_cast<HDC>(wParam), frame->backgroundColour, nullptr);
        return 1;
      }
      break;
    }
    case WM_GETMINMAXINFO:
      if (IsMdiChild(window)) return DefMDIChildProcW(window, message, wParam, lParam);
      break;
    default:
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

}  // namespace qvx::player
