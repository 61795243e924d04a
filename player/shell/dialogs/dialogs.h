// The runtime's own dialogs (700 to 705 of its resources), opened modal,
// owned by the main window, by the main window's menu commands. Each is
// created through the system's dialog calls, so the resource translator
// gives it the translation file's texts and font. Every procedure sets the
// normal dialog font and the application's reading order as it starts.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/player_controls.h"

namespace qvx::player {

// Right-to-left reading or layout, as the application's extended header
// asks for them.
void ApplyDialogReadingOrder(HWND dialog);

// The pause box (700): any command ends it. The help box is the same
// dialog, and it opens the application's help file once it shows.
INT_PTR ShowPauseDialog(HWND owner);
INT_PTR ShowHelpDialog(HWND owner);
INT_PTR CALLBACK PauseDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The frame password box (703): the index of the frame whose password was
// typed (compared without regard to case, the running frame and frames
// without one skipped), or -1.
std::int32_t AskFramePassword(HWND owner);
INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The player controls box (704) on a copy of the record, written back on
// OK; the dialog's result.
INT_PTR EditPlayerControls(HWND owner, PlayerControls& controls);
INT_PTR CALLBACK PlayerControlsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The keyboard setup box (701) on a copy of one player's eight keys,
// written back on OK; the dialog's result (1 OK, 2 Cancel).
INT_PTR EditPlayerKeys(HWND owner, std::uint16_t (&keys)[kControlKeyCount]);
INT_PTR CALLBACK KeyboardSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The About box (705): the application's name in bold, its about line and
// text, centred on the main window.
INT_PTR ShowAboutDialog(HWND owner);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The grid of the player controls box inside `grid` (5 rows: joysticks 1
// to 4 and the keyboard; 4 columns: the players), each player's control
// type crossed.
void DrawControlsGrid(HDC dc, const RECT& grid, const PlayerControls& controls);

}  // namespace qvx::player
