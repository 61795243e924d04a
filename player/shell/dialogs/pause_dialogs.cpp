#include <cwchar>

#include "qvx/memory.h"
#include "runner/data/paths.h"
#include "shell/current_application.h"
#include "shell/dialogs/dialog_setup.h"
#include "shell/dialogs/dialogs.h"
#include "shell/help_program.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr UINT_PTR kHelpTimer = 5;
constexpr UINT kHelpDelay = 100;  // milliseconds: the box shows first

// The help file made absolute for the application's folder, opened with
// the program the system has for it; nothing for a path that does not fit.
void OpenHelpFile() {
  const ApplicationRecord* application = CurrentApplication();
  if (!application || !application->helpFile || std::wcslen(application->helpFile) >= MAX_PATH) return;
  wchar_t* path;
  if (!AllocateBlock(MAX_PATH, path)) return;
  std::wcscpy(path, application->helpFile);
  RelocateStoredPath(*application, path, MAX_PATH);
  RunHelpProgram(path);
  FreeBlock(path);
}

}  // namespace

INT_PTR CALLBACK PauseDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

// The pause box that opens the help file once it shows.
INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetTimer(dialog, kHelpTimer, kHelpDelay, nullptr);
  if (message == WM_TIMER && wParam == kHelpTimer) {
    KillTimer(dialog, kHelpTimer);
    OpenHelpFile();
    return TRUE;
  }
  return PauseDialogProc(dialog, message, wParam, lParam);
}

INT_PTR ShowPauseDialog(HWND owner) { return OpenProgramDialog(IDD_PAUSE, owner, PauseDialogProc, 0); }

INT_PTR ShowHelpDialog(HWND owner) { return OpenProgramDialog(IDD_PAUSE, owner, HelpDialogProc, 0); }

}  // namespace qvx::player
