/*
 * Opens the runtime's modal dialogs from the program's templates and applies the font and reading
 * order they share.
 */
#include "shell/dialogs/dialog_setup.h"

#include "shell/current_application.h"
#include "shell/dialog_font.h"
#include "shell/dialogs/dialogs.h"
#include "shell/main_window.h"
#include "shell/program_state.h"

namespace qvx::player {

// The executable's own module serves while the globals hold no instance.
HINSTANCE ProgramInstance() { return Globals().instance ? Globals().instance : GetModuleHandleW(nullptr); }

void ApplyDialogReadingOrder(HWND dialog) {
  const ApplicationRecord* application = CurrentApplication();
  const std::uint32_t flags = application ? ExtendedHeaderFlags(*application) : 0;
  LONG_PTR style = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
  if (flags & kExtendedRightToLeftReading) style |= WS_EX_RTLREADING;
  if (flags & kExtendedRightToLeftLayout) style |= WS_EX_LAYOUTRTL;
  // Style bits are only added, and written only when the application asks for one; without a
  // current application the flags are 0 and the template's style stays.
  if (flags & (kExtendedRightToLeftReading | kExtendedRightToLeftLayout)) SetWindowLongPtrW(dialog, GWL_EXSTYLE, style);
}

void StartDialog(HWND dialog) {
  ApplyNormalDialogFont(dialog);
  ApplyDialogReadingOrder(dialog);
}

INT_PTR OpenProgramDialog(int id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  UpdateScreenSize();
  return DialogBoxParamW(ProgramInstance(), MAKEINTRESOURCEW(id), owner, procedure, parameter);
}

}  // namespace qvx::player
