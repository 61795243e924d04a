// The window procedure of play windows, which the runtime program's window
// classes forward to, and the helpers that pick the ANSI or wide call.
#include <algorithm>

#include "app/media_app.h"
#include "qvx/media_app.h"
#include "windows/play_window.h"
#include "windows/window_messages.h"
#include "windows/window_surfaces.h"

namespace lib = qvx::lib;

namespace {

constexpr DWORD kMdiClientStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
constexpr int kMdiClientWidth = 600;
constexpr int kMdiClientHeight = 400;
constexpr UINT_PTR kMdiClientId = 1;
constexpr UINT kFirstMdiChildId = 50;
// Class names are compared on their first 15 characters.
constexpr int kClassNameCapacity = 16;
constexpr UINT kResizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

bool IsMdiClient(bool wide, HWND window) {
  if (!window) return false;
  if (wide) {
    wchar_t name[kClassNameCapacity] = {};
    return GetClassNameW(window, name, kClassNameCapacity) && lstrcmpiW(name, L"mdiclient") == 0;
  }
  char name[kClassNameCapacity] = {};
  return GetClassNameA(window, name, kClassNameCapacity) && lstrcmpiA(name, "mdiclient") == 0;
}

// The default procedure of the window's kind: frames and MDI children have
// their own; a window without a record is an MDI child when its parent is
// an MDI client.
LRESULT DefaultProcessing(bool wide, PlayWindow* pw, HWND parent, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  const std::uint16_t mdi = pw ? pw->flags & (qvx::kWindowMdiFrame | qvx::kWindowMdiChild) : 0;
  if (mdi == qvx::kWindowMdiFrame) {
    return wide ? DefFrameProcW(window, pw->mdiClient, message, wParam, lParam)
                : DefFrameProcA(window, pw->mdiClient, message, wParam, lParam);
  }
  if (mdi == qvx::kWindowMdiChild || (!pw && IsMdiClient(wide, parent))) {
    return wide ? DefMDIChildProcW(window, message, wParam, lParam) : DefMDIChildProcA(window, message, wParam, lParam);
  }
  return wide ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

// WM_CREATE: the record comes in the creation block. Only a record of this
// thread that is being created and has no window yet is taken.
PlayWindow* RecordBeingCreated(LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  const auto* block = create ? static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams) : nullptr;
  auto* pw = block ? reinterpret_cast<PlayWindow*>(block->lParam) : nullptr;
  return pw && lib::RecordWatch::BeingCreated(pw) && !pw->window ? pw : nullptr;
}

void CreateMdiClient(bool wide, PlayWindow* pw, HWND frame) {
  CLIENTCREATESTRUCT client{nullptr, kFirstMdiChildId};
  HINSTANCE instance = pw->app ? pw->app->instance : nullptr;
  const auto menu = reinterpret_cast<HMENU>(kMdiClientId);
  pw->mdiClient = wide ? CreateWindowExW(0, L"mdiclient", nullptr, kMdiClientStyle, 0, 0, kMdiClientWidth,
                                         kMdiClientHeight, frame, menu, instance, &client)
                       : CreateWindowExA(0, "mdiclient", nullptr, kMdiClientStyle, 0, 0, kMdiClientWidth,
                                         kMdiClientHeight, frame, menu, instance, &client);
}

// WM_SIZE past the largest client size snaps the window back, unless it
// stretches. The resize sends a nested WM_SIZE, which finds the sizing flag
// and goes to the default procedure. True when the size was corrected.
bool CorrectSize(PlayWindow* pw, HWND window, LPARAM lParam) {
  if (!pw->app || (pw->flags & (qvx::kWindowSizing | qvx::kWindowStretch))) return false;
  // While the window is being made its largest size is not known yet.
  if (lib::RecordWatch::BeingCreated(pw)) return false;
  pw->flags |= qvx::kWindowSizing;
  const std::int32_t width = LOWORD(lParam);
  const std::int32_t height = HIWORD(lParam);
  if (height > pw->clientHeight) {
    SetWindowPos(window, nullptr, 0, 0, std::min(width, pw->clientWidth) + pw->nonClientWidth,
                 pw->clientHeight + pw->nonClientHeight, kResizeFlags);
    return true;
  }
  if (width > pw->clientWidth) {
    SetWindowPos(window, nullptr, 0, 0, pw->clientWidth + pw->nonClientWidth, height + pw->nonClientHeight,
                 kResizeFlags);
    return true;
  }
  return false;
}

bool UsesDriver(const PlayWindow* pw) { return pw->mode & qvx::kModeDisplayDriver; }

LRESULT Paint(PlayWindow* pw, HWND window) {
  PAINTSTRUCT paint{};
  BeginPaint(window, &paint);
  const RECT area = paint.rcPaint;
  EndPaint(window, &paint);
  if (!IsRectEmpty(&area)) {
    lib::PresentPlayWindowArea(pw, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  return 0;
}

LRESULT EraseBackground(PlayWindow* pw, HWND window, HDC dc) {
  RECT box{};
  if (IsIconic(window) || GetClipBox(dc, &box) == NULLREGION) return 1;
  if (lib::DrawingSurface(pw)) {
    if (UsesDriver(pw)) return 0;
    RECT client{};
    GetClientRect(window, &client);
    RECT area{};
    IntersectRect(&area, &box, &client);
    const std::int32_t width = std::min<std::int32_t>(area.right - area.left, pw->clientWidth);
    const std::int32_t height = std::min<std::int32_t>(area.bottom - area.top, pw->clientHeight);
    if (width > 0 && height > 0) lib::PresentPlayWindowArea(pw, area.left, area.top, width, height);
    return 1;
  }
  // A play area's background is a colour, not a brush, and its drawing
  // surface comes right after it is made: nothing is painted until then.
  if (pw->background && !pw->updateList) FillRect(dc, &box, pw->background);
  return 1;
}

void LimitTracking(const PlayWindow* pw, MINMAXINFO* info) {
  info->ptMaxSize.x = std::min<LONG>(info->ptMaxSize.x, pw->clientWidth + pw->nonClientWidth);
  info->ptMaxSize.y = std::min<LONG>(info->ptMaxSize.y, pw->clientHeight + pw->nonClientHeight);
  info->ptMaxTrackSize = info->ptMaxSize;
}

LRESULT PlayWindowProc(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PlayWindow* pw = nullptr;
  HWND parent = nullptr;
  if (message == WM_CREATE) {
    pw = RecordBeingCreated(lParam);
    if (pw) {
      pw->window = window;
      if ((pw->flags & (qvx::kWindowMdiFrame | qvx::kWindowMdiChild)) == qvx::kWindowMdiFrame) {
        CreateMdiClient(wide, pw, window);
      }
    } else {
      parent = GetParent(window);
    }
    return DefaultProcessing(wide, pw, parent, window, message, wParam, lParam);
  }
  pw = lib::FindPlayWindowInThread(window);
  if (!pw) parent = GetParent(window);
  switch (message) {
    case WM_DESTROY:
    case WM_MDIDESTROY:
      if (pw) lib::FreePlayWindowRecord(pw);
      return 0;
    case WM_SIZE:
      if (pw && CorrectSize(pw, window, lParam)) return 0;
      if (pw) pw->flags &= static_cast<std::uint16_t>(~qvx::kWindowSizing);
      break;
    case WM_PAINT:
      if (pw && !(pw->flags & qvx::kWindowDefaultPaint) && UsesDriver(pw) && lib::DrawingSurface(pw)) {
        return Paint(pw, window);
      }
      break;
    case WM_ERASEBKGND:
      if (pw && !(pw->flags & qvx::kWindowDefaultPaint)) {
        return EraseBackground(pw, window, reinterpret_cast<HDC>(wParam));
      }
      break;
    case WM_GETMINMAXINFO:
      if (pw) LimitTracking(pw, reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case WM_MOUSEMOVE:
      if (pw) {
        SetCursor(pw->cursor);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefaultProcessing(wide, pw, parent, window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK PlayWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProc(false, window, message, wParam, lParam);
}

LRESULT CALLBACK PlayWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PlayWindowProc(true, window, message, wParam, lParam);
}

namespace qvx::lib {

LRESULT SendWindowMessage(bool wide, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return wide ? SendMessageW(window, message, wParam, lParam) : SendMessageA(window, message, wParam, lParam);
}

void DestroyOwnWindow(PlayWindow* record, HWND window) {
  if ((record->flags & kWindowMdiChild) && record->mdiClient) {
    SendWindowMessage(record->flags & kWindowWide, record->mdiClient, WM_MDIDESTROY,
                      reinterpret_cast<WPARAM>(window), 0);
  } else {
    DestroyWindow(window);
  }
}

}  // namespace qvx::lib
