/*
 * Registers three window classes that route messages through one forwarding step, which logs each
 * destroyed window before the library's wide or ANSI procedure runs. Descriptors built here name
 * the wide class, so windows made from them need RegisterTestClasses first. The destroyed-window
 * list is shared by the whole process and is not cleared here, so a test that reads it has to
 * account for earlier entries.
 */
#include "library/windows/window_fixture.h"

#include "app/media_app.h"

namespace qvx::test {

namespace {

// Notes WM_DESTROY, then hands the message to the library.
LRESULT Forward(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) DestroyedWindows().push_back(window);
  return wide ? PlayWindowProcW(window, message, wParam, lParam) : PlayWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ForwardWide(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Forward(true, window, message, wParam, lParam);
}

LRESULT CALLBACK ForwardAnsi(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Forward(false, window, message, wParam, lParam);
}

// The library handles WM_CREATE first, so its setup has run when the window dies. DestroyWindow
// re-enters this procedure with WM_DESTROY, which is logged and forwarded before -1 fails the
// creation.
LRESULT CALLBACK Refuse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Forward(true, window, message, wParam, lParam);
  if (message != WM_CREATE) return result;
  DestroyWindow(window);
  return -1;
}

}  // namespace

void RegisterTestClasses() {
  // The static initialiser runs once per process, however many fixtures are built; registering the
  // same class name again would fail.
  static const bool registered = [] {
    WNDCLASSW wide{};
    wide.lpfnWndProc = ForwardWide;
    wide.cbWndExtra = sizeof(void*);
    wide.hInstance = GetModuleHandleW(nullptr);
    wide.lpszClassName = kWideClass;
    RegisterClassW(&wide);
    wide.lpfnWndProc = Refuse;
    wide.lpszClassName = kRefusingClass;
    RegisterClassW(&wide);
    WNDCLASSA ansi{};
    ansi.lpfnWndProc = ForwardAnsi;
    ansi.cbWndExtra = sizeof(void*);
    ansi.hInstance = GetModuleHandleW(nullptr);
    ansi.lpszClassName = kAnsiClass;
    RegisterClassA(&ansi);
    return true;
  }();
  (void)registered;
}

std::vector<HWND>& DestroyedWindows() {
  static std::vector<HWND> windows;
  return windows;
}

WindowDescriptor ClientDescriptor(std::int32_t kind, std::int32_t clientWidth, std::int32_t clientHeight,
                                  std::uint32_t flags) {
  WindowDescriptor d{};
  d.size = kWindowDescriptorBasicSize;
  d.instance = GetModuleHandleW(nullptr);
  // Negative sizes mean client sizes: 200 is passed as -200, and the library adds the frame.
  d.width = -clientWidth;
  d.height = -clientHeight;
  d.x = 10;
  d.y = 10;
  d.style = WS_OVERLAPPEDWINDOW;
  d.title = L"play";
  d.className = kWideClass;
  d.maxClientWidth = -clientWidth;
  d.maxClientHeight = -clientHeight;
  d.cursor = reinterpret_cast<HCURSOR>(std::uintptr_t{1});
  d.background = kind == kPlayWindowPlayArea ? 0x808080 : 1;
  d.kind = kind;
  d.flags = flags;
  return d;
}

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
  ++*reinterpret_cast<std::int32_t*>(counter);
  return TRUE;
}

}  // namespace

std::int32_t ThreadWindowCount() {
  std::int32_t count = 0;
  // EnumThreadWindows visits top-level windows only, so child windows are not counted.
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

RECT ClientOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

std::int32_t PlayWindowTest::RecordCount() const {
  std::int32_t count = 0;
  lib::ForEachPlayWindow(app.get(), [&](PlayWindow*) { ++count; });
  return count;
}

}  // namespace qvx::test
