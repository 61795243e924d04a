// The rectangle of the virtual screen (all monitors).
#include <windows.h>

#include "qvx/screen.h"

// Fills the caller's rectangle with the bounds of the whole desktop, from the virtual-screen
// metrics where the system version has them, otherwise from the size of the one screen.
void GetVirtualScreenRect(RECT* out) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(&version);
#pragma GCC diagnostic pop
  // Multiple monitors exist from Windows 98 and Windows 2000 on.
  const bool hasVirtualScreen =
      (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 5) ||
      (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version.dwMinorVersion != 0);
  if (hasVirtualScreen) {
    out->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    out->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The metrics give a width, not an edge: left -1920 and width 3840 make right 1920.
    out->right = out->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    out->bottom = out->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return;
  }
  HDC screen = GetDC(nullptr);
  *out = RECT{0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
}
