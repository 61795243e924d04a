/*
 * Lets the user reassign one player's keys in a modal box. EditPlayerKeys passes a local KeySetup
 * through DWLP_USER; a key button starts a capture, and the hook's message, a mouse click or any
 * command ends it. g_captureHook tells the procedure whether a capture is running, and so what a
 * message means.
 */
#include <algorithm>
#include <iterator>

#include "qvx/play_windows.h"
#include "shell/dialogs/dialog_setup.h"
#include "shell/dialogs/dialogs.h"
#include "shell/dialogs/key_names.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

// The keys being edited and the one being captured.
struct KeySetup {
  std::uint16_t keys[kControlKeyCount];
  // An index into keys, set by StartCapture and used by EndCapture.
  std::uint16_t capturing;
};

// Keys a player may not be given; Escape ends a capture.
constexpr UINT kRefusedKeys[] = {VK_MENU, VK_SNAPSHOT, VK_CAPITAL, VK_ESCAPE, VK_HELP, VK_PAUSE, VK_SCROLL, VK_NUMLOCK};
// A mouse click ends a capture as Escape would: the key is on the refused list, so the old one
// stays.
constexpr UINT kMouseCaptureKey = VK_ESCAPE;

// The key-capture hook while a capture runs, else null.
HHOOK g_captureHook = nullptr;

KeySetup& SetupOf(HWND dialog) { return *reinterpret_cast<KeySetup*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

void ShowKeyName(HWND dialog, int index, UINT key) {
  wchar_t name[kKeyNameCapacity];
  GetKeyName(name, key);
  SetDlgItemTextW(dialog, IDC_FIRST_KEY_NAME + index, name);
}

void ShowKeyNames(HWND dialog, bool shown) {
  for (int i = 0; i < kControlKeyCount; ++i)
    ShowWindow(GetDlgItem(dialog, IDC_FIRST_KEY_NAME + i), shown ? SW_SHOW : SW_HIDE);
}

void StartCapture(HWND dialog, int index) {
  SetupOf(dialog).capturing = static_cast<std::uint16_t>(index);
  g_captureHook = InstallDialogKeyHook();
  // Without a hook the box keeps its normal look, and the next command is handled as usual.
  if (!g_captureHook) return;
  ShowKeyNames(dialog, false);
  ShowWindow(GetDlgItem(dialog, IDC_PRESS_A_KEY), SW_SHOW);
}

// Ends the capture, keeping the key unless it is refused (or none came).
void EndCapture(HWND dialog, UINT key, bool keep) {
  KeySetup& setup = SetupOf(dialog);
  const bool refused = std::find(std::begin(kRefusedKeys), std::end(kRefusedKeys), key) != std::end(kRefusedKeys);
  // The key is not compared with the player's others, so one key may serve two controls.
  if (keep && !refused) setup.keys[setup.capturing] = static_cast<std::uint16_t>(key);
  // The labels change back only if RemoveDialogKeyHook returns true; g_captureHook is cleared
  // either way, so one capture is not ended twice.
  if (RemoveDialogKeyHook()) {
    ShowWindow(GetDlgItem(dialog, IDC_PRESS_A_KEY), SW_HIDE);
    // Reads the name from the stored keys, so a refused key brings back the earlier name.
    ShowKeyName(dialog, setup.capturing, setup.keys[setup.capturing]);
    ShowKeyNames(dialog, true);
  }
  g_captureHook = nullptr;
}

}  // namespace

INT_PTR CALLBACK KeyboardSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      StartDialog(dialog);
      // SetupOf dereferences this pointer, so it has to be stored before the first use below.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      const KeySetup& setup = SetupOf(dialog);
      for (int i = 0; i < kControlKeyCount; ++i) ShowKeyName(dialog, i, setup.keys[i]);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // During a capture even OK and Cancel only end the capture and keep the old key; closing the
      // box takes another command.
      if (g_captureHook) {
        EndCapture(dialog, 0, false);
      } else if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
      } else if (id >= IDC_FIRST_KEY_BUTTON && id < IDC_FIRST_KEY_BUTTON + kControlKeyCount) {
        // Buttons and keys share one order: the third button, first ID + 2, captures keys[2].
        StartCapture(dialog, id - IDC_FIRST_KEY_BUTTON);
      }
      return TRUE;
    }
    case kDialogKeyHookMessage:
      if (g_captureHook) EndCapture(dialog, static_cast<UINT>(wParam), true);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (g_captureHook) EndCapture(dialog, kMouseCaptureKey, true);
      return TRUE;
    case WM_DESTROY:
      // A dialog ended while it captures leaves no hook behind.
      if (g_captureHook) EndCapture(dialog, 0, false);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR EditPlayerKeys(HWND owner, std::uint16_t (&keys)[kControlKeyCount]) {
  KeySetup setup{};
  std::copy(std::begin(keys), std::end(keys), setup.keys);
  const INT_PTR result =
      OpenProgramDialog(IDD_KEYBOARD_SETUP, owner, KeyboardSetupDialogProc, reinterpret_cast<LPARAM>(&setup));
  if (result == IDOK) std::copy(std::begin(setup.keys), std::end(setup.keys), keys);
  return result;
}

}  // namespace qvx::player
