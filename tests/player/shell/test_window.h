// A window of a class of the test's own, registered for its lifetime.
#pragma once

#include <windows.h>

#include <string>

namespace qvx::test {

// The constructor registers the class and creates a small window without WS_VISIBLE, so it stays
// hidden. Copying is deleted, since two objects would destroy the same handle.
class TestWindow {
 public:
  explicit TestWindow(const wchar_t* className, WNDPROC procedure = DefWindowProcW) : className_(className) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    handle = CreateWindowW(className, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  }
  // The window goes first: Windows refuses to unregister a class that still has windows.
  ~TestWindow() {
    DestroyWindow(handle);
    UnregisterClassW(className_.c_str(), GetModuleHandleW(nullptr));
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle;

 private:
  std::wstring className_;
};

}  // namespace qvx::test
