// The calls whose ANSI and wide forms a play window chooses between, and
// the ends of its window's life.
#pragma once

#include <windows.h>

struct PlayWindow;

namespace qvx::lib {

LRESULT SendWindowMessage(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Destroys a window the library made for the record: an MDI child through
// its MDI client, any other with DestroyWindow.
void DestroyOwnWindow(PlayWindow* record, HWND window);

}  // namespace qvx::lib
