// The message boxes a program shows, found, read and dismissed from
// outside it: how a run that nobody watches (or a user at a terminal)
// learns what the program had to say, and how the program goes on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qvx::tools {

// The visible dialogs (class "#32770") among the process's top-level
// windows: its message boxes and its own dialogs.
std::vector<HWND> DialogsOf(DWORD processId);

// The visible message boxes among the process's top-level windows.
std::vector<HWND> MessageBoxesOf(DWORD processId);

// The box's message on one line: its lines joined by single blanks.
std::wstring MessageBoxText(HWND box);

// Presses the box's default button, as Enter would.
void DismissMessageBox(HWND box);

}  // namespace qvx::tools
