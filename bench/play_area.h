// A 640x480 play area window for the suites that draw into a window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/play_windows.h"

namespace bench {

// Makes a popup play area window from a window class of its own, giving the caller either a usable
// window or null.
inline constexpr std::int32_t kPlayAreaWidth = 640;
inline constexpr std::int32_t kPlayAreaHeight = 480;

// Null when the window cannot be made.
inline PlayWindow* MakePlayArea(MediaApp* app) {
  static constexpr wchar_t kClass[] = L"QvxBenchPlayWindow";
  // A function-local static, so the class is registered on the first call only and later windows
  // reuse it.
  static const bool registered = [] {
    WNDCLASSW type{};
    type.lpfnWndProc = PlayWindowProcW;
    type.cbWndExtra = sizeof(void*);
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = kClass;
    return RegisterClassW(&type) != 0;
  }();
  (void)registered;
  WindowDescriptor d{};
  d.size = qvx::kWindowDescriptorBasicSize;
  d.instance = GetModuleHandleW(nullptr);
  d.width = -kPlayAreaWidth;
  d.height = -kPlayAreaHeight;
  d.style = WS_POPUP;
  d.title = L"bench";
  d.className = kClass;
  d.maxClientWidth = -kPlayAreaWidth;
  d.maxClientHeight = -kPlayAreaHeight;
  d.cursor = qvx::kStandardArrowCursor;
  d.kind = qvx::kPlayWindowPlayArea;
  PlayWindow* window = CreatePlayWindowW(app, &d);
  // Failures come back as small numbers in the pointer, up to kLastPlayWindowFailure, so a plain
  // null test would take some of them for windows.
  return reinterpret_cast<std::uintptr_t>(window) > qvx::kLastPlayWindowFailure ? window : nullptr;
}

}  // namespace bench
