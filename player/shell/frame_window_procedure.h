// The frame window's procedure: the window that shows an application's
// frame. Messages it does not consume go to the library's play-window
// procedure.
#pragma once

#include <windows.h>

namespace qvx::player {

// The registered procedure: runs FrameWindowProc with the application
// whose frame window this is current.
LRESULT CALLBACK FrameWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qvx::player
