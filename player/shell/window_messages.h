// What the main and frame window procedures share: the private query they
// answer, offering a message to the extension objects' window hooks, the
// end requests their messages make, forgetting a window that is going, and
// painting a window's background in one colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "runner/cycle/next_frame.h"

namespace qvx::player {

// Answered 0 by the program's windows.
inline constexpr UINT kPrivateQueryMessage = 0x807B;
inline constexpr WPARAM kMainWindowQuery = 10101;

// The frame ends at the end of its cycle with `request`.
void RequestFrameEnd(RunHeader& header, std::int16_t request, std::int32_t parameter);

// Offers the message to the hooks: the answer when they handled it (0, or
// the value they left), `passOn` when they ask for the message to go on
// to the window's default procedure, nothing when the window handles it.
struct HookOutcome {
  bool passOn = false;
  std::optional<LRESULT> answer;
};
HookOutcome OfferToFrameHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends the message to every descendant of the window, each child before
// its own children.
void SendToAllDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// MM_MCINOTIFY: the end of the MIDI music handed to the library, which
// plays a looping piece again; an aborted play is left alone. 0.
LRESULT AnswerMidiNotification(WPARAM notification);
// A key down (WM_KEYDOWN or WM_SYSKEYDOWN) offered to the application's
// menu accelerators, Shift and Control alone not being keys: true when
// one posted a command to the main window.
bool TranslateApplicationAccelerator(ApplicationRecord& application, UINT message, WPARAM key, LPARAM lParam);

// A window is going, and the library frees its play window with it: every
// open application whose `handle` field holds it forgets both.
void ForgetWindowOfApplications(HWND window, HWND ApplicationRecord::*handle,
                                PlayWindow* ApplicationRecord::*playWindow);

// Fills the part of the client area that needs painting (the update
// rectangle, or the whole client area) with a solid colour, but not
// `excluded` (client coordinates) when given. In the 8-bit mode the
// program's palette is selected and realised first and the colour is
// palette-relative.
void FillWindowBackground(HWND window, HDC dc, COLORREF colour, const RECT* excluded);

}  // namespace qvx::player
