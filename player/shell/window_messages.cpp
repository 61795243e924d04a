#include "shell/window_messages.h"

#include "qvx/media_app.h"
#include "runner/frames/frame_parts.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/pending_steps.h"
#include "shell/program_state.h"

namespace qvx::player {

void RequestFrameEnd(RunHeader& header, std::int16_t request, std::int32_t parameter) {
  header.endRequest = request;
  header.state->endParameter = parameter;
}

HookOutcome OfferToFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  const std::uint32_t hooks = CallFrameHooks(window, message, wParam, lParam, answer);
  if (hooks & kHookHandled) return {false, 0};
  if (hooks & kHookPassOn) return {true, std::nullopt};
  if (hooks & kHookAnswer) return {false, answer};
  return {};
}

void ForgetWindowOfApplications(HWND window, HWND ApplicationRecord::*handle,
                                PlayWindow* ApplicationRecord::*playWindow) {
  for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
    ApplicationRecord* application = OpenApplicationAt(i);
    if (application->*handle != window) continue;
    application->*handle = nullptr;
    application->*playWindow = nullptr;
  }
}

void FillWindowBackground(HWND window, HDC dc, COLORREF colour, const RECT* excluded) {
  if (DisplayIs8Bit()) {
    if (HPALETTE palette = Globals().palette) {
      SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
    colour = PaletteRelative(colour);
  }
  RECT area;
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
