// What every runtime dialog does as it starts, and where its template
// comes from.
#pragma once

#include <windows.h>

namespace qvx::player {

// The program's own module, which holds the templates and strings.
HINSTANCE ProgramInstance();

// At WM_INITDIALOG: the normal dialog font on every control, then the
// application's reading order.
void StartDialog(HWND dialog);

// The current screen size first, as the main window's commands open them.
INT_PTR OpenProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter);

}  // namespace qvx::player
