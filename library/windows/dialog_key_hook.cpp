// The dialog key hook: while it is installed, every key pressed in a dialog
// of the installing thread is posted to the dialog's parent instead.
#include "app/library_entry.h"
#include "qvx/play_windows.h"

namespace {

// One hook per process, for the thread that first asked; counted.
HHOOK g_hook = nullptr;
std::int32_t g_users = 0;

}  // namespace

LRESULT CALLBACK DialogKeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return CallNextHookEx(g_hook, code, wParam, lParam);
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && message->message == WM_KEYDOWN) {
    PostMessageW(GetParent(message->hwnd), qvx::kDialogKeyHookMessage, message->wParam, message->lParam);
    return 1;  // the dialog does not see the key
  }
  return 0;
}

HHOOK InstallDialogKeyHook() {
  if (g_hook) {
    ++g_users;
    return g_hook;
  }
  g_hook = SetWindowsHookExA(WH_MSGFILTER, DialogKeyHookProc, GetModuleHandleA(qvx::lib::LibraryModulePath()),
                             GetCurrentThreadId());
  if (g_hook) g_users = 1;
  return g_hook;
}

qvx::Bool32 RemoveDialogKeyHook() {
  if (g_users == 0) return 0;
  if (--g_users == 0) {
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
  }
  return 1;
}
