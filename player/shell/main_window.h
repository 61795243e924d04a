// The main window: the play window of the program's main class that
// carries the title, the menu bar and the border, created when the
// top-level application opens and destroyed at teardown.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// The screen size of the monitor the main window is on, or of the screen.
void UpdateScreenSize();

// Creates the main window for the application; 0, or 2 when the play
// window cannot be created. `host`, when given, is a window the main
// window lives in as a child.
std::int32_t CreateMainWindow(const ApplicationRecord& application, HWND host = nullptr);

// Destroys the main window, ends its message queue, then destroys the
// library's application object and the palette.
void DestroyMainWindow();

}  // namespace qvx::player
