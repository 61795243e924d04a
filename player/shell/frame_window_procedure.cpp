/*
 * Turns the messages of an application's frame window into program events, window bookkeeping and
 * layout. FrameWindowClassProc makes the owning application current and calls FrameWindowProc,
 * which offers the message to the frame hooks while there is a run header, raises click events,
 * and then branches on the message. The helpers look up the current application and the runtime
 * globals themselves, so they depend on that first step. A case that ends in break goes on to the
 * library's play-window procedure at the bottom; one that returns has settled the answer itself.
 */
#include "shell/frame_window_procedure.h"

#include <mmsystem.h>
#include <shellapi.h>

#include "events/event_engine.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/sub_application_frames.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "runner/cycle/frame_pause.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/frames/frame_record.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/frame_window.h"
#include "shell/main_window.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

// Sub-application flags of the close box: 0x800 it does nothing, 0x8000 it
// hides the window instead of ending the sub-application.
constexpr std::uint32_t kCloseBoxIgnored = 0x800;
constexpr std::uint32_t kCloseBoxHides = 0x8000;
constexpr std::int32_t kClosedWindow = 1;

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProcW(window, message, wParam, lParam);
}

// The answer depends on which application is current: a window of another application gives false
// even if it is an MDI child. No current application also gives false, so Activated can use its
// application pointer after this test without checking it.
bool IsMdiChild(HWND window) {
  const ApplicationRecord* application = CurrentApplication();
  return application && application->frameWindow == window &&
         (PlayWindows().Flags(application->framePlayWindow) & kWindowMdiChild);
}

// A docked sub-application keeps the size that counts on its side: its
// width on the left and right, its height at the top and bottom.
void FollowDockedSize(ApplicationRecord& application, const RECT& box) {
  if (!(application.subApplicationFlags & kSubApplicationFixedSize)) return;
  const std::uint32_t side = application.subApplicationFlags & kSubApplicationDockSide;
  const bool across = side == kSubApplicationDockTop || side == kSubApplicationDockBottom;
  // A reference, so the new size lands in the record itself. For a window docked at the top that
  // goes from 300 x 80 to 300 x 120, grantedHeight changes from 80 to 120 and the windows are laid
  // out again; a change from 300 to 400 in width alone does nothing here.
  std::int32_t& kept = across ? application.grantedHeight : application.grantedWidth;
  const std::int32_t now = across ? box.bottom - box.top : box.right - box.left;
  // The layout can resize this window and bring another WM_SIZE. Because the new size is stored
  // before the layout runs, that nested call finds it unchanged and stops here.
  if (kept == now) return;
  kept = now;
  RelayoutChildWindows();
}

LRESULT Resized(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  UpdateScreenSize();
  RuntimeGlobals& globals = Globals();
  ApplicationRecord* application = CurrentApplication();
  // The effect surface is made again, at the new size, at its next use.
  if (application && application->currentFrame) FreeFrameEffectSurface(*application->currentFrame);
  // In full screen the surface is left alone. EnterFullScreen sets the flag before it resizes the
  // windows and LeaveFullScreen clears it before it sizes them back.
  if (!globals.fullScreen) PlayWindows().RefreshSurface(globals.framePlayWindow);
  if (application && application->parent) {
    if (SubApplicationDescriptor* descriptor = application->descriptor) {
      RECT box{};
      GetWindowRect(window, &box);
      descriptor->width = Cut16(box.right - box.left);
      descriptor->height = Cut16(box.bottom - box.top);
      FollowDockedSize(*application, box);
    }
  }
  if (application) StepApplicationInModalLoop(*application, false);
  // Windows requires an MDI child to hand WM_SIZE on to DefMDIChildProcW, which keeps the MDI
  // client's own state right; a plain frame window ends the message here.
  return IsMdiChild(window) ? DefMDIChildProcW(window, message, wParam, lParam) : 0;
}

// A sub-application's descriptor follows its window: in the parent's
// frame coordinates, unless it asks for window coordinates.
void Moved(const WINDOWPOS& position) {
  UpdateScreenSize();
  ApplicationRecord* application = CurrentApplication();
  // With SWP_NOMOVE the position in the record carries no move, so the descriptor keeps its old
  // one. The screen size has been updated by then in either case.
  if (!application || !application->parent || !application->descriptor || (position.flags & SWP_NOMOVE)) return;
  SubApplicationDescriptor& descriptor = *application->descriptor;
  POINT origin{};
  const FrameRecord* parentFrame = application->parent->currentFrame;
  if (!(application->subApplicationFlags & kSubApplicationClientSize) && parentFrame && parentFrame->runHeader) {
    origin = POINT{parentFrame->runHeader->displayOriginX, parentFrame->runHeader->displayOriginY};
  }
  // The window's position counts from the visible corner of the parent. At 40, 30 with the
  // parent's display origin at 200, 100, the descriptor gets 240, 130.
  descriptor.x = position.x + origin.x;
  descriptor.y = position.y + origin.y;
}

// Needs a current application, which the caller has checked. Each path answers 0, so the default
// handling of the close box does not run and the window is not destroyed from here. For an MDI
// child the close request event comes first, and when it returns true the flags are not looked at.
LRESULT SubApplicationCloseBox(HWND window) {
  ApplicationRecord& application = *CurrentApplication();
  if (IsMdiChild(window) && Events().RaiseCloseRequestEvent()) return 0;
  if (application.subApplicationFlags & kCloseBoxIgnored) return 0;
  if (application.subApplicationFlags & kCloseBoxHides) {
    ShowWindow(window, SW_HIDE);
    application.subApplicationHidden = 1;
  } else if (RunHeader* header = Globals().runHeader) {
    RequestFrameEnd(*header, kEndQuit, kClosedWindow);
  }
  return 0;
}

// An MDI child that runs only while active pauses while another is.
void Activated(HWND window, WPARAM deactivated, LPARAM activated) {
  const ApplicationRecord* application = CurrentApplication();
  RunHeader* header = Globals().runHeader;
  if (!header || !IsMdiChild(window) || (application->subApplicationFlags & kSubApplicationIgnoresActivation)) {
    return;
  }
  if (reinterpret_cast<HWND>(activated) == window) {
    ResumeRunningFrame(*header);
  } else if (reinterpret_cast<HWND>(deactivated) == window) {
    PauseRunningFrame(*header);
  }
}

LRESULT RealisePalette(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const RuntimeGlobals& globals = Globals();
  if (!globals.framePlayWindow || !globals.palette) return PassOn(window, message, wParam, lParam);
  HWND top = GetAncestor(window, GA_ROOT);
  // When another window changed the system palette, ours is selected as a background palette and
  // maps to the colours already there instead of taking them over.
  const bool background = message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) != top;
  HDC dc = GetDC(top);
  HPALETTE old = SelectPalette(dc, globals.palette, background);
  const UINT changed = RealizePalette(dc);
  SelectPalette(dc, old, TRUE);
  ReleaseDC(top, dc);
  // Only a count of changed entries calls for a repaint; GDI_ERROR is nonzero too and has to be
  // ruled out.
  if (changed != 0 && changed != GDI_ERROR) InvalidateRect(window, nullptr, TRUE);
  return 1;
}

// The double-click messages belong here because Windows sends them in place of the second
// button-down for window classes that ask for double clicks. Button releases are not clicks.
bool IsClick(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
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
  RunHeader* header = Globals().runHeader;
  if (header) {
    // The hooks come before the window's own handling: an answer from them is final, and passOn
    // skips everything below except the library's procedure.
    const HookOutcome hooks = OfferToFrameHooks(window, message, wParam, lParam);
    if (hooks.answer) return *hooks.answer;
    if (hooks.passOn) return PassOn(window, message, wParam, lParam);
  }
  ApplicationRecord* application = CurrentApplication();
  if (IsClick(message)) {
    if (!(header && ForwardClickToSubApplication(*header, message, lParam))) Events().RaiseMouseClickEvents(message);
    return 0;
  }
  switch (message) {
    case WM_DESTROY: {
      // Not even making its application current again may bring it back.
      RuntimeGlobals& globals = Globals();
      globals.frameWindow = nullptr;
      globals.framePlayWindow = nullptr;
      // The handles live both in the globals and in the application records, so both have to let
      // go of them.
      ForgetWindowOfApplications(window, &ApplicationRecord::frameWindow, &ApplicationRecord::framePlayWindow);
      break;
    }
    case WM_SIZE:
      return Resized(window, message, wParam, lParam);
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
    case WM_WINDOWPOSCHANGED:
      Moved(*reinterpret_cast<const WINDOWPOS*>(lParam));
      // The message has to travel on, since it is the default handling of WM_WINDOWPOSCHANGED that
      // produces WM_SIZE and WM_MOVE.
      break;
    case WM_KEYDOWN:
      Events().RaiseKeyPressedEvent(static_cast<std::uint32_t>(wParam));
      if (application) TranslateApplicationAccelerator(*application, message, wParam, lParam);
      return 0;
    case WM_COMMAND:
      // A zero lParam means a menu item or an accelerator rather than a control's notification.
      if (lParam == 0 && application && application->parent && !FrameTransitionRuns(*application) &&
          Events().RaiseMenuCommandEvent(LOWORD(wParam), 0)) {
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam for itself, so they are masked off before the
      // comparison: 0xF063 still counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE && application && application->parent) return SubApplicationCloseBox(window);
      break;
    case WM_MOUSEMOVE:
      if (!Globals().modalLoopPause) Events().ResetInactivityCounter();
      break;
    case WM_MOUSEWHEEL:
      Events().RaiseMouseWheelEvent(wParam);
      return 0;
    case WM_MDIACTIVATE:
      Activated(window, wParam, lParam);
      break;
    case WM_DROPFILES:
      Events().RaiseFilesDroppedEvent(reinterpret_cast<HDROP>(wParam));
      // Frees the drop handle, so the event has to be raised before this call.
      DragFinish(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      return RealisePalette(window, message, wParam, lParam);
    case MM_MCINOTIFY:
      if (header) return AnswerMidiNotification(wParam);
      break;
    default:
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

}  // namespace qvx::player
