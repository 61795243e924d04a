/*
 * Gives the window procedures their common steps: offering a message to hooks, spreading it to
 * descendants, turning MIDI and key messages into library calls, and filling a background. Much of
 * the state comes from Globals(), such as the run header, palette and main window, so results
 * depend on what is open at that moment.
 */
#include "shell/window_messages.h"

#include <mmsystem.h>

#include "objects/windows/frame_hooks.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "runner/frames/frame_parts.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/menu/menu_accelerators.h"
#include "shell/program_state.h"
#include "shell/sound/sound_calls.h"

namespace qvx::player {

// Only records the request; a second one in the same cycle replaces the first.
void RequestFrameEnd(RunHeader& header, std::int16_t request, std::int32_t parameter) {
  header.endRequest = request;
  header.state->endParameter = parameter;
}

// The order of the tests sets the priority: when both kHookHandled and kHookAnswer are set, the
// answer is 0 and the stored value is ignored.
HookOutcome OfferToFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::int32_t hooks = CallFrameHooks(window, message, wParam, lParam);
  if (hooks & kHookHandled) return {false, 0};
  if (hooks & kHookPassOn) return {true, std::nullopt};
  if (hooks & kHookAnswer) {
    const RunHeader* header = Globals().runHeader;
    return {false, header ? header->state->frameHookAnswer : 0};
  }
  return {};
}

// The next sibling is read from the child after it has handled the message, so a handler must not
// destroy or reorder its window during the walk.
void SendToAllDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, message, wParam, lParam);
    SendToAllDescendants(child, message, wParam, lParam);
  }
}

LRESULT AnswerMidiNotification(WPARAM notification) {
  if (notification != MCI_NOTIFY_ABORTED) {
    SoundCalls().StopSound(Globals().mediaApp, kSoundKindMidi, kMidiEndNotification);
  }
  return 0;
}

bool TranslateApplicationAccelerator(ApplicationRecord& application, UINT message, WPARAM key, LPARAM lParam) {
  if (!application.menu || key == VK_SHIFT || key == VK_CONTROL) return false;
  // Bit 29 of lParam is the context code, set while Alt is held down.
  const bool alt = message == WM_SYSKEYDOWN || (lParam & (1 << 29));
  return TranslateMenuAccelerator(Globals().mainWindow, alt, static_cast<UINT>(key), application.accelerators,
                                  GetMemorySize(application.accelerators));
}

void ForgetWindowOfApplications(HWND window, HWND ApplicationRecord::*handle,
                                PlayWindow* ApplicationRecord::*playWindow) {
  // The loop goes on after a match, since several applications may hold the same window.
  for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
    ApplicationRecord* application = OpenApplicationAt(i);
    if (application->*handle != window) continue;
    application->*handle = nullptr;
    application->*playWindow = nullptr;
  }
}

void FillWindowBackground(HWND window, HDC dc, COLORREF colour, const RECT* excluded) {
  // The palette is selected before SaveDC, so RestoreDC leaves it in the device context.
  if (DisplayIs8Bit()) {
    if (HPALETTE palette = Globals().palette) {
      SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
    colour = PaletteRelative(colour);
  }
  RECT area;
  // GetUpdateRect returns zero when no update is pending, as after BeginPaint; the whole client
  // area is filled then.
  if (!GetUpdateRect(window, &area, FALSE)) GetClientRect(window, &area);
  // The device context may be the window's own: the exclusion must not
  // outlive this fill.
  const int saved = SaveDC(dc);
  if (excluded) ExcludeClipRect(dc, excluded->left, excluded->top, excluded->right, excluded->bottom);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}

}  // namespace qvx::player
