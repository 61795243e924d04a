/*
 * Switches the screen mode through a play window's drawing surface and later restores it. A single
 * pointer remembers which window holds the switch: while it is set another switch is refused, and
 * a window that is going away gives back only a switch of its own.
 */
#include "windows/play_window_display_mode.h"

#include "qvx/display_modes.h"
#include "qvx/surface_handle.h"
#include "windows/play_window.h"

namespace {

// Used from the main thread only, like the windows themselves.
PlayWindow* g_switchedWindow = nullptr;

}  // namespace

std::int32_t SetPlayWindowDisplayMode(PlayWindow* window, std::int32_t width, std::int32_t height,
                                      std::int32_t depth) {
  if (!window || g_switchedWindow || !window->window || !window->surface0) return 0;
  if (!window->surface0->SetDisplayMode(window->window, width, height, depth)) return 0;
  g_switchedWindow = window;
  return depth;
}

qvx::Bool32 RestorePlayWindowDisplayMode() {
  PlayWindow* window = g_switchedWindow;
  // Cleared before the checks, so the switch is forgotten even when the surface has gone and 0 is
  // returned.
  g_switchedWindow = nullptr;
  if (!window || !window->surface0) return 0;
  window->surface0->RestoreDisplayMode(window->window);
  return 1;
}

namespace qvx::lib {

PlayWindow* DisplayModeWindow() { return g_switchedWindow; }

void GiveBackDisplayModeOf(PlayWindow* window) {
  if (window && window == g_switchedWindow) RestorePlayWindowDisplayMode();
}

}  // namespace qvx::lib
