/*
 * Shows the modal About box for the current application. At WM_INITDIALOG the procedure sets the
 * common font and reading order, fills in the texts and then moves the box over the main window.
 * The bold font is kept in Program(), so it outlives the dialog and is reused the next time.
 */
#include "shell/current_application.h"
#include "shell/dialogs/dialog_setup.h"
#include "shell/dialogs/dialogs.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr LONG kBold = 700;

// A bold copy of the dialog's font, made once for the run.
HFONT BoldDialogFont(HWND dialog) {
  HFONT& bold = Program().boldAboutFont;
  if (!bold) {
    LOGFONTW description{};
    auto* font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (!font || !GetObjectW(font, sizeof description, &description)) {
      GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    }
    description.lfWeight = kBold;
    bold = CreateFontIndirectW(&description);
  }
  return bold;
}

// On the main window's centre, at its own size.
void CentreOnMainWindow(HWND dialog) {
  RECT main;
  RECT box;
  // Without a main window, or when either rectangle cannot be read, the box stays where the system
  // placed it.
  if (!Globals().mainWindow || !GetWindowRect(Globals().mainWindow, &main) || !GetWindowRect(dialog, &box)) return;
  // Half the sum of the edges is the centre: a main window from 100 to 900 and a box 300 wide give
  // (1000 - 300) / 2 = 350, so both centres are at 500.
  const int x = (main.left + main.right - (box.right - box.left)) / 2;
  const int y = (main.top + main.bottom - (box.bottom - box.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowApplicationTexts(HWND dialog) {
  const ApplicationRecord* application = CurrentApplication();
  if (!application) return;
  // A null text leaves the control as the template made it.
  if (application->name) {
    SetDlgItemTextW(dialog, IDC_ABOUT_NAME, application->name);
    SendDlgItemMessageW(dialog, IDC_ABOUT_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(BoldDialogFont(dialog)), TRUE);
  }
  if (application->aboutLine) SetDlgItemTextW(dialog, IDC_ABOUT_LINE, application->aboutLine);
  if (application->aboutText) SetDlgItemTextW(dialog, IDC_ABOUT_TEXT, application->aboutText);
}

}  // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog);
      // Must follow StartDialog, which sets the normal font on every child and would undo the bold
      // name.
      ShowApplicationTexts(dialog);
      CentreOnMainWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR ShowAboutDialog(HWND owner) { return OpenProgramDialog(IDD_ABOUT, owner, AboutDialogProc, 0); }

}  // namespace qvx::player
