/*
 * Switches the screen to a full-screen mode, undoes the switch and lists the available modes. The
 * functions reach the system through DisplaySystem, whose Win32 form is the single object behind
 * SystemDisplay. SwitchDisplayMode fills a DisplayModeState held by the caller and
 * RestoreDisplayMode reads it back, so both must be given the same state.
 */
#include "surfaces/gdi/display_mode_switch.h"

namespace qvx::lib {

namespace {

class Win32Display final : public DisplaySystem {
 public:
  bool ReadCurrentMode(DEVMODEA& mode) override { return ReadListedMode(ENUM_CURRENT_SETTINGS, mode); }
  bool ReadListedMode(DWORD index, DEVMODEA& mode) override {
    // Cleared and sized on each call, because EnumDisplaySettingsA needs dmSize set and no field
    // of an earlier mode should linger.
    mode = DEVMODEA{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsA(nullptr, index, &mode) != 0;
  }
  bool ChangeMode(DEVMODEA* mode, DWORD flags) override {
    return ChangeDisplaySettingsA(mode, flags) == DISP_CHANGE_SUCCESSFUL;
  }
  bool ReadWindowRect(HWND window, RECT& rect) override { return GetWindowRect(window, &rect) != 0; }
  LONG_PTR ReadWindowStyle(HWND window) override { return GetWindowLongPtrW(window, GWL_STYLE); }
  void WriteWindowStyle(HWND window, LONG_PTR style) override { SetWindowLongPtrW(window, GWL_STYLE, style); }
  void PlaceWindow(HWND window, const RECT& rect) override {
    // A RECT holds edges but SetWindowPos wants a size: left 100 and right 740 give a width of
    // 640.
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  }
};

}  // namespace

DisplaySystem& SystemDisplay() {
  static Win32Display display;
  return display;
}

bool SwitchDisplayMode(DisplayModeState& state, DisplaySystem& system, HWND window, std::int32_t width,
                       std::int32_t height, std::int32_t bitsPerPixel) {
  DEVMODEA before{};
  const bool firstSwitch = !state.active;
  // Has to be read before ChangeMode, which replaces the mode in force. A later switch skips the
  // read, as the first record is kept.
  const bool beforeKnown = firstSwitch && system.ReadCurrentMode(before);

  DEVMODEA wanted{};
  wanted.dmSize = sizeof wanted;
  wanted.dmFields = kSwitchedModeFields;
  wanted.dmPelsWidth = static_cast<DWORD>(width);
  wanted.dmPelsHeight = static_cast<DWORD>(height);
  wanted.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  if (!system.ChangeMode(&wanted, CDS_FULLSCREEN)) return false;

  // Reached only once the system has accepted the mode, so a refusal leaves the state untouched.
  if (firstSwitch) {
    state.modeKnown = beforeKnown ? 1 : 0;
    state.savedMode = before;
    state.changedWindow = nullptr;
  }
  if (window) {
    // The window's own look is taken once, before the first change to it.
    if (!state.changedWindow) {
      RECT rect{};
      if (system.ReadWindowRect(window, rect)) {
        state.changedWindow = window;
        state.savedWindowRect = rect;
        state.savedWindowStyle = system.ReadWindowStyle(window);
      }
    }
    // Fails for a window whose rectangle could not be read, or when an earlier switch changed
    // another window; such a window keeps its look, since there is no record to restore it from.
    if (state.changedWindow == window) {
      system.WriteWindowStyle(window, kFullScreenStyle);
      system.PlaceWindow(window, RECT{0, 0, width, height});
    }
  }
  state.active = 1;
  return true;
}

void RestoreDisplayMode(DisplayModeState& state, DisplaySystem& system, HWND window) {
  if (!state.active) return;
  // Without a record of the old mode the registry's mode is the way back.
  if (!system.ChangeMode(state.modeKnown ? &state.savedMode : nullptr, 0)) return;
  if (window && window == state.changedWindow) {
    system.WriteWindowStyle(window, state.savedWindowStyle);
    system.PlaceWindow(window, state.savedWindowRect);
  }
  // The next switch counts as a first one again and overwrites the saved mode.
  state.active = 0;
  state.changedWindow = nullptr;
}

void EnumerateDisplayModes(DisplaySystem& system, DisplayModeCallback callback, Word user) {
  if (!callback) return;
  DEVMODEA mode{};
  for (DWORD index = 0; system.ReadListedMode(index, mode); ++index) {
    // Lives for one turn of the loop, so the callback must copy what it wants to keep.
    const DisplayModeRecord record{static_cast<std::int32_t>(mode.dmPelsWidth),
                                   static_cast<std::int32_t>(mode.dmPelsHeight),
                                   static_cast<std::int32_t>(mode.dmBitsPerPel)};
    if (!callback(&record, user)) return;
  }
}

}  // namespace qvx::lib
