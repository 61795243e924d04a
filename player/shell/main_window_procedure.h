// The main window's procedure: the border, the close box and the menu
// commands of the application whose frame the main window shows. Messages
// it does not consume go to the library's play-window procedure.
#pragma once

#include <windows.h>

namespace qvx::player {

// The registered procedure: runs MainWindowProc with the topmost
// application current.
LRESULT CALLBACK MainWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qvx::player
