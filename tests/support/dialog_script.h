// Drives the modal dialogs that the code under test opens, which under
// Wine's null display driver would otherwise wait forever: a CBT hook
// notes every dialog (class "#32770") as it is created, and a thread timer
// runs the script's next step, inside the dialog's own message loop,
// against the newest dialog still open. A dialog still open once the
// steps have run out is ended with -99, so a test fails instead of hanging.
#pragma once

#include <windows.h>

#include <cwchar>
#include <functional>
#include <utility>
#include <vector>

namespace qvx::test {

class DialogScript {
 public:
  using Step = std::function<void(HWND dialog)>;
  static constexpr INT_PTR kEndedByTheScript = -99;

  explicit DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, NoteDialog, nullptr, GetCurrentThreadId());
    timer_ = SetTimer(nullptr, 0, 10, RunNextStep);
  }
  ~DialogScript() {
    KillTimer(nullptr, timer_);
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Every dialog created while the script was in force, in order.
  std::vector<HWND> dialogs;
  bool ranOut = false;

  // Sends a dialog a command as a click on its control would.
  static void Command(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }

 private:
  static LRESULT CALLBACK NoteDialog(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && current_) {
      wchar_t name[16] = {};
      auto* window = reinterpret_cast<HWND>(wParam);
      if (GetClassNameW(window, name, 16) && std::wcscmp(name, L"#32770") == 0) current_->dialogs.push_back(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
    DialogScript* script = current_;
    if (!script) return;
    HWND open = nullptr;
    for (auto dialog = script->dialogs.rbegin(); dialog != script->dialogs.rend() && !open; ++dialog) {
      if (IsWindow(*dialog)) open = *dialog;
    }
    if (!open) return;
    if (script->next_ < script->steps_.size()) {
      script->steps_[script->next_++](open);
    } else {
      script->ranOut = true;
      EndDialog(open, kEndedByTheScript);
    }
  }

  static inline DialogScript* current_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  HHOOK hook_ = nullptr;
  UINT_PTR timer_ = 0;
};

}  // namespace qvx::test
