#include "shell/window_sizing.h"

#include "shell/application_run.h"
#include "shell/frame_window.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr LONG_PTR kCaptionAndBorder = WS_CAPTION | WS_THICKFRAME;

// Clears a re-entry guard when the scope ends.
class Guard {
 public:
  explicit Guard(bool& flag) : flag_(flag) { flag_ = true; }
  ~Guard() { flag_ = false; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& flag_;
};

void SetStyle(HWND window, LONG_PTR style) {
  SetWindowLongPtrW(window, GWL_STYLE, style);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// A maximised window shows the frame without caption and border; it is
// restored and maximised again so that the maximised size takes the room
// they left.
void AdjustStyle(const ApplicationRecord& application, HWND window, WPARAM kind) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (kind == SIZE_MAXIMIZED && (style & kCaptionAndBorder)) {
    SetStyle(window, style & ~kCaptionAndBorder);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    placement.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(window, &placement);
    placement.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(window, &placement);
  } else if (kind == SIZE_RESTORED && !(style & kCaptionAndBorder)) {
    LONG_PTR restored = style | WS_CAPTION;
    if (!(application.header.flags2 & kHeaderNoSizingBorder)) restored |= WS_THICKFRAME;
    SetStyle(window, restored);
  }
}

// Restoring a window whose menu bar came or went while it was maximised:
// the window grows or shrinks by the bar's height, half of it at the top.
void AdjustMenuBarHeight(HWND window, WPARAM kind) {
  ProgramState& program = Program();
  const bool shown = GetMenu(window) != nullptr;
  if (kind == SIZE_MAXIMIZED) {
    // A menu bar that comes while the window is maximised sizes it again:
    // what counts is the bar of the moment it was maximised.
    if (program.menuBarBeforeMaximise < 0) program.menuBarBeforeMaximise = shown ? 1 : 0;
    return;
  }
  if (kind != SIZE_RESTORED || program.menuBarBeforeMaximise < 0) return;
  const bool before = program.menuBarBeforeMaximise != 0;
  program.menuBarBeforeMaximise = -1;
  if (before == shown) return;
  const int change = shown ? GetSystemMetrics(SM_CYMENU) : -GetSystemMetrics(SM_CYMENU);
  RECT box{};
  GetWindowRect(window, &box);
  if (HWND parent = GetParent(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 2);
  SetWindowPos(window, nullptr, box.left, box.top - change / 2, box.right - box.left,
               box.bottom - box.top + change, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT HandleMainWindowSize(ApplicationRecord& application, HWND window, WPARAM kind) {
  ProgramState& program = Program();
  const std::uint16_t flags1 = application.header.flags1;
  if (!(flags1 & (kHeaderCaptionTakesHeight | kHeaderNoBorder))) {
    if (!program.adjustingMaximisedStyle) {
      const Guard guard(program.adjustingMaximisedStyle);
      AdjustStyle(application, window, kind);
    }
    const std::uint16_t aspect = kHeaderKeepAspectRatio | kHeaderStretchedWindow;
    if ((flags1 & aspect) == aspect && !program.adjustingMenuBarHeight) {
      const Guard guard(program.adjustingMenuBarHeight);
      AdjustMenuBarHeight(window, kind);
    }
  }
  const std::uint32_t wasStepping = application.modalStep;
  application.modalStep = 1;
  if (application.header.flags2 & kHeaderMultipleDocument) {
    RelayoutChildWindows();
  } else if (Globals().frameWindow && !IsIconic(window)) {
    LayoutFrameWindow();
  }
  application.modalStep = wasStepping;
  if (!wasStepping) StepApplicationInModalLoop(application, true);
  return 1;
}

}  // namespace qvx::player
