// Creating, wrapping, adopting and destroying play windows.
#include <cstddef>
#include <cstring>

#include "app/application_palette.h"
#include "app/media_app.h"
#include "palettes/shared_palette.h"
#include "qvx/memory.h"
#include "sprites/sprite_pool.h"
#include "windows/play_window.h"
#include "windows/window_messages.h"

namespace lib = qvx::lib;

namespace {

// Failures of CreatePlayWindowA/W, as small pointer values.
PlayWindow* const kNoMemory = nullptr;
PlayWindow* const kNoApplication = reinterpret_cast<PlayWindow*>(1);
PlayWindow* const kNoWindow = reinterpret_cast<PlayWindow*>(2);

constexpr std::int32_t kPlayAreaSprites = 400;
constexpr std::uint16_t kCreatedFlags = qvx::kWindowKeepsDC;
constexpr std::int32_t kWhiteBrush = 1;

// The size given to CreateWindowEx: a negative width (with a height that is
// not the default) asks for a client area of the absolute values.
SIZE CreationSize(const WindowDescriptor& d) {
  SIZE size{d.width, d.height};
  if (d.kind != qvx::kPlayWindowWrapped && d.width != CW_USEDEFAULT && d.height != CW_USEDEFAULT && d.width < 0) {
    RECT rect{0, 0, -d.width, -d.height};
    AdjustWindowRectEx(&rect, d.style, FALSE, d.extendedStyle);
    size = {rect.right - rect.left, rect.bottom - rect.top};
  }
  return size;
}

// What a new record starts with apart from its window.
bool InitialiseRecord(PlayWindow* pw, const WindowDescriptor& d, bool wide) {
  MediaApp* app = pw->app;
  const std::int32_t depthMode = pw->mode & qvx::kDepthModeMask;
  const bool playArea = d.kind == qvx::kPlayWindowPlayArea;
  if (playArea && !qvx::AllocateBlock(1, pw->updateList)) return false;
  pw->spritePool = lib::NewSpritePool(playArea ? kPlayAreaSprites : 0);
  if (!pw->spritePool) return false;

  pw->cursor = d.cursor == qvx::kStandardArrowCursor ? LoadCursorW(nullptr, IDC_ARROW) : d.cursor;
  qvx::Word background = d.background;
  if (playArea) {
    // A play area's background is a colour, kept as its palette index when
    // the mode has a palette.
    const std::int32_t index = GetModeNearestIndex(app, depthMode, static_cast<COLORREF>(background));
    if (index != -1) background = index;
  } else if (background == kWhiteBrush) {
    background = reinterpret_cast<qvx::Word>(GetStockObject(WHITE_BRUSH));
  }
  pw->background = reinterpret_cast<HBRUSH>(background);
  pw->backgroundColour = 0xFFFFFF;
  pw->backgroundIndex = static_cast<std::uint16_t>(GetModePaletteEntries(nullptr, depthMode, app) - 1);
  pw->penWidthLessOne = 1;
  pw->backgroundMode = OPAQUE;
  pw->rasterOperation = R2_COPYPEN;
  pw->flags = static_cast<std::uint16_t>(d.flags | kCreatedFlags | (wide ? qvx::kWindowWide : 0));
  pw->parent = d.parent;
  return true;
}

// Makes the window: a new top-level or child window, or an MDI child of the
// frame named as parent. Null when none was made.
HWND MakeWindow(PlayWindow* pw, const WindowDescriptor& d, bool wide) {
  const SIZE size = CreationSize(d);
  if (pw->flags & qvx::kWindowMdiChild) {
    PlayWindow* frame = lib::FindPlayWindowInThread(d.parent);
    if (!frame || !frame->mdiClient) return nullptr;
    pw->mdiClient = frame->mdiClient;
    MDICREATESTRUCTW create{static_cast<const wchar_t*>(d.className),
                            static_cast<const wchar_t*>(d.title),
                            d.instance,
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            CW_USEDEFAULT,
                            d.style,
                            reinterpret_cast<LPARAM>(pw)};
    return reinterpret_cast<HWND>(lib::SendWindowMessage(wide, pw->mdiClient, WM_MDICREATE, 0,
                                                         reinterpret_cast<LPARAM>(&create)));
  }
  // The window procedure finds the record in the creation block's lParam.
  MDICREATESTRUCTW block{};
  block.szClass = static_cast<const wchar_t*>(d.className);
  block.lParam = reinterpret_cast<LPARAM>(pw);
  if (wide) {
    return CreateWindowExW(d.extendedStyle, static_cast<const wchar_t*>(d.className),
                           static_cast<const wchar_t*>(d.title), d.style, d.x, d.y, size.cx, size.cy, d.parent, d.menu,
                           d.instance, &block);
  }
  return CreateWindowExA(d.extendedStyle, static_cast<const char*>(d.className), static_cast<const char*>(d.title),
                         d.style, d.x, d.y, size.cx, size.cy, d.parent, d.menu, d.instance, &block);
}

// The sizes the window keeps: its frame, and its largest client area.
void MeasureWindow(PlayWindow* pw, const WindowDescriptor& d) {
  RECT outer{}, inner{};
  GetWindowRect(pw->window, &outer);
  GetClientRect(pw->window, &inner);
  pw->nonClientWidth = (outer.right - outer.left) - (inner.right - inner.left);
  pw->nonClientHeight = (outer.bottom - outer.top) - (inner.bottom - inner.top);
  if (d.kind == qvx::kPlayWindowWrapped) {
    pw->clientWidth = outer.right - outer.left;
    pw->clientHeight = outer.bottom - outer.top;
    return;
  }
  pw->clientWidth = d.maxClientWidth < 0 ? -d.maxClientWidth : d.maxClientWidth - pw->nonClientWidth;
  pw->clientHeight = d.maxClientHeight < 0 ? -d.maxClientHeight : d.maxClientHeight - pw->nonClientHeight;
}

// Takes a record that could not be completed away, with the window made for
// it if any. Its window procedure may have freed it already, or may free it
// as the window goes: `watch` tells.
void Abandon(PlayWindow* pw, HWND made, const lib::RecordWatch& watch) {
  if (!watch.Freed() && made && IsWindow(made)) lib::DestroyOwnWindow(pw, made);
  if (!watch.Freed()) lib::FreePlayWindowRecord(pw);
}

PlayWindow* CreatePlayWindowRecord(MediaApp* app, const WindowDescriptor* descriptor, bool wide) {
  if (!app) return kNoApplication;
  if (!descriptor) return kNoWindow;
  // A basic record ends before the adopted window: it is not read.
  WindowDescriptor d{};
  const bool adopting = descriptor->size >= qvx::kWindowDescriptorAdoptingSize;
  std::memcpy(&d, descriptor, adopting ? sizeof d : offsetof(WindowDescriptor, adoptedWindow));

  PlayWindow* pw = lib::NewPlayWindowRecord(app);
  if (!pw) return kNoMemory;
  const lib::RecordWatch watch(pw, true);
  if (!InitialiseRecord(pw, d, wide)) {
    Abandon(pw, nullptr, watch);
    return kNoMemory;
  }
  HWND made = nullptr;
  if (d.kind == qvx::kPlayWindowWrapped) {
    pw->window = d.parent;
    pw->flags |= qvx::kWindowWrapped;
  } else if (d.adoptedWindow) {
    pw->window = d.adoptedWindow;
    pw->flags = static_cast<std::uint16_t>((pw->flags & ~qvx::kWindowKeepsDC) | qvx::kWindowAdopted);
  } else {
    made = MakeWindow(pw, d, wide);
    // The record may have gone with a window that died while being made.
    if (!made || watch.Freed()) {
      Abandon(pw, made, watch);
      return kNoWindow;
    }
    pw->window = made;
    if (wide) {
      SetWindowLongPtrW(made, 0, reinterpret_cast<LONG_PTR>(pw));
    } else {
      SetWindowLongPtrA(made, 0, reinterpret_cast<LONG_PTR>(pw));
    }
  }
  if (!pw->window) {
    Abandon(pw, nullptr, watch);
    return kNoWindow;
  }
  MeasureWindow(pw, d);
  if (made) pw->keptDC = GetDC(made);
  if (app->palette) lib::SelectWindowPalette(pw, app->palette);
  return pw;
}

PlayWindow* AttachPlayWindow(MediaApp* app, HWND window, bool wide) {
  WindowDescriptor d{};
  d.size = qvx::kWindowDescriptorBasicSize;
  d.instance = app ? app->instance : nullptr;
  d.parent = window;
  d.kind = qvx::kPlayWindowWrapped;
  d.cursor = reinterpret_cast<HCURSOR>(qvx::UWord{1});
  d.background = reinterpret_cast<qvx::Word>(GetStockObject(BLACK_BRUSH));
  return CreatePlayWindowRecord(app, &d, wide);
}

}  // namespace

PlayWindow* CreatePlayWindowA(MediaApp* app, const WindowDescriptor* descriptor) {
  return CreatePlayWindowRecord(app, descriptor, false);
}

PlayWindow* CreatePlayWindowW(MediaApp* app, const WindowDescriptor* descriptor) {
  return CreatePlayWindowRecord(app, descriptor, true);
}

PlayWindow* AttachPlayWindowA(MediaApp* app, HWND window) { return AttachPlayWindow(app, window, false); }

PlayWindow* AttachPlayWindowW(MediaApp* app, HWND window) { return AttachPlayWindow(app, window, true); }

void DestroyPlayWindow(PlayWindow* pw) {
  if (!pw) return;
  const lib::RecordWatch watch(pw);
  lib::CloseChildPlayWindows(pw);
  if (watch.Freed()) return;
  if (pw->flags & (qvx::kWindowWrapped | qvx::kWindowAdopted)) {
    lib::FreePlayWindowRecord(pw);
    return;
  }
  if (pw->window) lib::DestroyOwnWindow(pw, pw->window);
  // The window procedure frees the record at WM_DESTROY. A window that is
  // gone already, or whose messages do not reach the library, leaves the
  // record here: it goes all the same.
  if (!watch.Freed()) lib::FreePlayWindowRecord(pw);
}

PlayWindow* FindPlayWindow(HWND window) { return lib::FindPlayWindowInThread(window); }
