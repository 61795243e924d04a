// A play window's flags, window, menu, cursors, device context, options,
// background and pen.
#include "app/media_app.h"
#include "palettes/shared_palette.h"
#include "sprites/sprite_pool.h"
#include "windows/play_window.h"
#include "windows/vblank_device.h"

namespace lib = qvx::lib;

namespace {

// A coordinate or size of 0x8000 keeps the window's current one.
constexpr std::int32_t kKeep = 0x8000;
// Needed because the calls pass a null insert-after handle, which would otherwise raise the window
// to the top of the Z order.
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

// Looks the colour up under the depth bits of the window's mode. The cast keeps 16 bits, so an
// answer of -1 is stored as 0xFFFF.
std::uint16_t NearestIndex(const PlayWindow* pw, COLORREF colour) {
  return static_cast<std::uint16_t>(GetModeNearestIndex(pw->app, pw->mode & qvx::kDepthModeMask, colour));
}

// The window's rectangle in the coordinates SetWindowPos takes: its
// parent's client area for a child window, the screen otherwise.
RECT PlacedRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) {
    // GetWindowRect answers in screen coordinates; the rectangle is converted as two points. With
    // the parent's client origin at (100, 100), a child at (150, 120) comes out at (50, 20).
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  }
  return rect;
}

}  // namespace

std::uint32_t GetPlayWindowFlags(PlayWindow* pw) { return pw ? pw->flags : 0; }

// Replaces the whole word, including the bits that decide who owns the device context and how
// DestroyPlayWindow ends the window, so change single bits starting from GetPlayWindowFlags.
void SetPlayWindowFlags(PlayWindow* pw, std::uint32_t flags) {
  if (pw) pw->flags = static_cast<std::uint16_t>(flags);
}

HWND GetPlayWindowHandle(PlayWindow* pw) { return pw ? pw->window : nullptr; }

HWND GetPlayWindowMdiClient(PlayWindow* pw) { return pw ? pw->mdiClient : nullptr; }

void MovePlayWindow(PlayWindow* pw, std::int32_t x, std::int32_t y) {
  if (!pw) return;
  const RECT now = PlacedRect(pw->window);
  SetWindowPos(pw->window, nullptr, x == kKeep ? now.left : x, y == kKeep ? now.top : y, 0, 0,
               SWP_NOSIZE | kPlaceFlags);
}

void ResizePlayWindow(PlayWindow* pw, std::int32_t width, std::int32_t height) {
  if (!pw) return;
  RECT now{};
  GetWindowRect(pw->window, &now);
  // Zero or less asks for a client size, to which the frame is added: with a frame of 16, -640
  // gives 656. A positive value is already the outer size.
  const auto outer = [](std::int32_t value, std::int32_t current, std::int32_t frame) {
    return value == kKeep ? current : value <= 0 ? frame - value : value;
  };
  SetWindowPos(pw->window, nullptr, 0, 0, outer(width, now.right - now.left, pw->nonClientWidth),
               outer(height, now.bottom - now.top, pw->nonClientHeight), SWP_NOMOVE | kPlaceFlags);
}

HMENU SetPlayWindowMenu(PlayWindow* pw, HMENU menu, qvx::Word) {
  if (!pw) return nullptr;
  SetMenu(pw->window, menu);
  // The menu bar is part of the frame.
  const std::int32_t bar = GetSystemMetrics(SM_CYMENU);
  // Swapping one menu for another cancels out; only gaining or losing the bar changes the frame
  // height, which ResizePlayWindow relies on. The old menu is not destroyed.
  if (pw->menu) pw->nonClientHeight -= bar;
  if (menu) pw->nonClientHeight += bar;
  pw->menu = menu;
  return menu;
}

HCURSOR SetPlayWindowCursor(PlayWindow* pw, HCURSOR cursor) {
  if (!pw) return nullptr;
  const HCURSOR previous = pw->cursor;
  if ((reinterpret_cast<qvx::UWord>(cursor) & 0xFFFF) == 1) cursor = LoadCursorW(nullptr, IDC_ARROW);
  pw->cursor = cursor;
  SetCursor(cursor);
  // Ends any wait in progress, so a later EndWaitCursor returns early instead of bringing back the
  // older saved cursor.
  pw->waitDepth = 0;
  return previous;
}

void BeginWaitCursor(PlayWindow* pw) {
  if (!pw) return;
  // Only the outermost wait saves; a nested one would save the wait cursor itself.
  if (pw->waitDepth == 0) pw->savedCursor = pw->cursor;
  pw->cursor = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(pw->cursor);
  ++pw->waitDepth;
}

void EndWaitCursor(PlayWindow* pw) {
  if (!pw || pw->waitDepth == 0) return;
  if (--pw->waitDepth == 0) {
    pw->cursor = pw->savedCursor;
    SetCursor(pw->cursor);
  }
}

// Without the keep flag each call gets a fresh context that must be handed to ReleasePlayWindowDC,
// with the flag unchanged in between.
HDC GetPlayWindowDC(PlayWindow* pw) {
  if (!pw) return nullptr;
  if (!(pw->flags & qvx::kWindowKeepsDC)) pw->keptDC = GetDC(pw->window);
  return pw->keptDC;
}

void ReleasePlayWindowDC(PlayWindow* pw, HDC dc) {
  if (!pw || (pw->flags & qvx::kWindowKeepsDC)) return;
  ReleaseDC(pw->window, dc);
  pw->keptDC = nullptr;
}

std::int32_t ControlPlayWindow(PlayWindow* pw, std::int32_t code, std::int32_t value, std::int32_t count) {
  if (!pw) return 0;
  switch (code) {
    case qvx::kControlNewSpritePool: {
      // Made before the old pool is freed, so a failure leaves the window with the pool it had.
      SpritePool* pool = lib::NewSpritePool(count);
      if (!pool) return 0;
      lib::FreeSpritePool(pw->spritePool);
      pw->spritePool = pool;
      return 1;
    }
    case qvx::kControlSetAppOptions:
      if (pw->app) pw->app->appOptions = static_cast<std::uint16_t>(value);
      return 1;
    case qvx::kControlGetAppOptions:
      return pw->app ? pw->app->appOptions : 0;
    case qvx::kControlGetOptions:
      return pw->options;
    case qvx::kControlSetOptions:
      pw->options = static_cast<std::uint16_t>(value);
      // Pacing needs a DirectDraw 7 object; without one the bit goes.
      if ((pw->options & qvx::kOptionWaitVerticalBlank) && !(pw->mode & qvx::kModeDisplayDriver) &&
          !lib::OpenVBlankWaiter(pw->app)) {
        pw->options &= static_cast<std::uint16_t>(~qvx::kOptionWaitVerticalBlank);
      }
      // Also the answer when the pacing bit was dropped; kControlGetOptions tells what was kept.
      return 1;
    default:
      return 1;
  }
}

void SetWindowBackgroundColor(PlayWindow* pw, COLORREF colour) {
  if (!pw) return;
  pw->backgroundColour = colour;
  pw->backgroundIndex = NearestIndex(pw, colour);
}

void SetWindowPen(PlayWindow* pw, COLORREF colour, std::int32_t style, std::int32_t width) {
  if (!pw) return;
  pw->penColour = colour;
  pw->penIndex = NearestIndex(pw, colour);
  // Widths 0 and 1 both store 0; 5 stores 4.
  pw->penWidthLessOne = width > 0 ? width - 1 : 0;
  // A pen that cannot be made leaves the previous one.
  if (HPEN pen = CreatePen(style, width, colour)) {
    if (pw->pen) DeleteObject(pw->pen);
    pw->pen = pen;
  }
}

void SetWindowBackgroundMode(PlayWindow* pw, std::int32_t mode) {
  if (pw) pw->backgroundMode = mode;
}

// Answers from the record's largest client size, not the window's present one; a null window
// leaves the rectangle untouched.
void GetWindowClientRect(PlayWindow* pw, RECT* rect) {
  if (pw && rect) *rect = {0, 0, pw->clientWidth, pw->clientHeight};
}
