// Ends a running application as its user would, with the quit command of
// its main window, once that window shows: the window of one process (this
// one unless named), since other tests may run players at the same time.
#pragma once

#include <windows.h>

#include "shell/menu_commands.h"
#include "shell/window_classes.h"

namespace qvx::test {

class QuitWhenShown {
 public:
  explicit QuitWhenShown(DWORD processId = GetCurrentProcessId(), DWORD timeoutMs = 60000)
      : processId_(processId), timeoutMs_(timeoutMs) {
    thread_ = CreateThread(nullptr, 0, &QuitWhenShown::Run, this, 0, nullptr);
  }
  ~QuitWhenShown() {
    stop_ = true;
    if (thread_) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
  }
  QuitWhenShown(const QuitWhenShown&) = delete;
  QuitWhenShown& operator=(const QuitWhenShown&) = delete;

  // The command reached a main window.
  bool Posted() const { return posted_; }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& poster = *static_cast<QuitWhenShown*>(self);
    for (DWORD waited = 0; !poster.stop_ && waited < poster.timeoutMs_; waited += kPollMs) {
      if (HWND window = poster.ShownMainWindow()) {
        poster.posted_ = PostMessageW(window, WM_COMMAND, player::kCommandQuit, 0);
        return 0;
      }
      Sleep(kPollMs);
    }
    return 0;
  }

  HWND ShownMainWindow() const {
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, player::kMainWindowClass, nullptr));) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == processId_ && IsWindowVisible(window)) return window;
    }
    return nullptr;
  }

  static constexpr DWORD kPollMs = 10;
  DWORD processId_;
  DWORD timeoutMs_;
  volatile bool stop_ = false;
  volatile bool posted_ = false;
  HANDLE thread_ = nullptr;
};

}  // namespace qvx::test
