// Wide Win32 calls with an ANSI fallback, used inside the library only.
#pragma once

#include <windows.h>
#include <commdlg.h>

namespace qvx::lib {

BOOL SetDlgItemTextU(HWND dialog, int controlId, const wchar_t* text);
BOOL GetOpenFileNameU(OPENFILENAMEW* record);
BOOL GetSaveFileNameU(OPENFILENAMEW* record);

// The modal file dialogs, replaceable so that tests never wait on a prompt.
struct FileDialogCalls {
  BOOL(WINAPI* openW)(OPENFILENAMEW*) = GetOpenFileNameW;
  BOOL(WINAPI* saveW)(OPENFILENAMEW*) = GetSaveFileNameW;
  BOOL(WINAPI* openA)(OPENFILENAMEA*) = GetOpenFileNameA;
  BOOL(WINAPI* saveA)(OPENFILENAMEA*) = GetSaveFileNameA;
};
FileDialogCalls& FileDialogs();

}  // namespace qvx::lib
