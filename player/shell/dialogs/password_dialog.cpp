/*
 * Asks for a frame password and turns it into a frame index. AskFramePassword owns the answer
 * buffer and lends it to the dialog procedure through DWLP_USER. The dialog is modal, so the
 * buffer is filled before the search reads it and is freed only after that.
 */
#include "qvx/memory.h"
#include "shell/current_application.h"
#include "shell/dialogs/dialog_setup.h"
#include "shell/dialogs/dialogs.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

// The read on OK fills at most 9 of these: 8 characters and the terminating null.
constexpr std::size_t kAnswerCapacity = 11;
constexpr WPARAM kTypedLimit = 9;   // the box takes this many characters
constexpr int kComparedLength = 8;  // of which this many are read back

// The first other frame whose password the answer is.
std::int32_t FrameOfPassword(const ApplicationRecord& application, const wchar_t* answer) {
  if (!application.framePasswords) return -1;
  for (std::uint32_t frame = 0; frame < application.frameTableSize; ++frame) {
    const wchar_t* password = application.framePasswords[frame];
    if (!password || static_cast<std::int32_t>(frame) == application.currentFrameIndex) continue;
    // Frames are tried from index 0 up, so the lowest index wins when two share a password.
    if (lstrcmpiW(password, answer) == 0) return static_cast<std::int32_t>(frame);
  }
  return -1;
}

}  // namespace

INT_PTR CALLBACK PasswordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      StartDialog(dialog);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SendDlgItemMessageW(dialog, IDC_PASSWORD, EM_LIMITTEXT, kTypedLimit, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* answer = reinterpret_cast<wchar_t*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // The count includes the terminating null, so a ninth typed character is dropped:
        // "abcdefghi" is looked up as "abcdefgh".
        GetDlgItemTextW(dialog, IDC_PASSWORD, answer, kComparedLength + 1);
      }
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

std::int32_t AskFramePassword(HWND owner) {
  const ApplicationRecord* application = CurrentApplication();
  wchar_t* answer;
  if (!application || !AllocateBlock(kAnswerCapacity, answer)) return -1;
  const INT_PTR result = OpenProgramDialog(IDD_PASSWORD, owner, PasswordDialogProc, reinterpret_cast<LPARAM>(answer));
  // An empty answer gives -1 without a search, as Cancel does.
  const std::int32_t frame = result == IDOK && answer[0] ? FrameOfPassword(*application, answer) : -1;
  FreeBlock(answer);
  return frame;
}

}  // namespace qvx::player
