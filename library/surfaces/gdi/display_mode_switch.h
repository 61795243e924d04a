// The full-screen display-mode switch of window surfaces: what a switch
// remembers, and how it is made and undone. The calls to the system go
// through DisplaySystem so that the decisions can be followed without
// changing the real screen.
//
// A switch remembers the display mode in force before it, and the style and
// rectangle of the window it turned into a full-screen popup, each once: a
// second switch while one is in force keeps the first one's memory, so that
// restoring brings back what was there before any switch, and restoring
// touches only a window that a switch changed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

class DisplaySystem {
 public:
  // The mode in force; false when it cannot be read.
  virtual bool ReadCurrentMode(DEVMODEA& mode) = 0;
  // Mode `index` of the display's list; false past the last.
  virtual bool ReadListedMode(DWORD index, DEVMODEA& mode) = 0;
  // Asks for `mode` (null: the mode of the registry); false when refused.
  virtual bool ChangeMode(DEVMODEA* mode, DWORD flags) = 0;
  virtual bool ReadWindowRect(HWND window, RECT& rect) = 0;
  virtual LONG_PTR ReadWindowStyle(HWND window) = 0;
  virtual void WriteWindowStyle(HWND window, LONG_PTR style) = 0;
  // Shows the window at `rect` without changing its z-order.
  virtual void PlaceWindow(HWND window, const RECT& rect) = 0;

 protected:
  ~DisplaySystem() = default;
};

// The real screen and windows.
DisplaySystem& SystemDisplay();

// The system's own record of a mode, kept whole for the way back.
static_assert(sizeof(DEVMODEA) == 156);

struct DisplayModeState {
  Bool32 active = 0;           // a switch is in force
  Bool32 modeKnown = 0;        // savedMode holds the mode before the switch
  DEVMODEA savedMode{};        // the mode before the switch
  HWND changedWindow = nullptr;  // the window made a popup, whose style and rect follow
  RECT savedWindowRect{};
  LONG_PTR savedWindowStyle = 0;
};

// The style of a full-screen window: WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
inline constexpr LONG_PTR kFullScreenStyle = 0x86000000;
// The fields a switch asks for: width, height and bits per pixel.
inline constexpr DWORD kSwitchedModeFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
static_assert(kSwitchedModeFields == 0x1C0000);

// Switches to width x height x bits, full screen; with a window, makes it
// a popup covering the new screen. False, with nothing changed, when the
// system refuses the mode.
bool SwitchDisplayMode(DisplayModeState& state, DisplaySystem& system, HWND window, std::int32_t width,
                       std::int32_t height, std::int32_t bitsPerPixel);
// Brings back the mode before the switch and the window the switch changed
// (only when `window` is that window). While the system refuses the old
// mode, the switch stays in force and nothing else changes.
void RestoreDisplayMode(DisplayModeState& state, DisplaySystem& system, HWND window);
// Calls `callback` with each listed mode until it answers 0.
void EnumerateDisplayModes(DisplaySystem& system, DisplayModeCallback callback, Word user);

}  // namespace qvx::lib
