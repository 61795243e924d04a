// Play windows as the runtime program and the plug-ins see them: the record
// from which the library creates a window, the window flags, the update
// rectangles, saved backgrounds and window layers that callers read in
// place, and the exported operations. The play window itself is opaque: the
// library creates, wraps or adopts the window, runs its window procedure
// (the program's window classes forward to PlayWindowProcW), keeps its
// drawing surface and update list, and copies what changed to the window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;
class cSurfaceHandle;
class cSurfaceImplementation;

// What CreatePlayWindowA/W read. The fields from `reserved` to `className`
// are in the order of a CREATESTRUCT. Callers may pass a longer record:
// only the fields its size covers (at most these) are read.
struct WindowDescriptor {
  std::uint32_t size;  // 76 for the basic record; 80 or more: `adoptedWindow` is read
  std::uint32_t reserved;
  HINSTANCE instance;  // hInstance of the window, owner of an MDI child
  HMENU menu;          // menu or child identifier
  HWND parent;         // kind 3: the window to wrap; MDI children: the frame
  std::int32_t height;  // CW_USEDEFAULT, or negative: the client height
  std::int32_t width;   // CW_USEDEFAULT, or negative: the client width
  std::int32_t y;
  std::int32_t x;
  std::uint32_t style;
  const void* title;      // ANSI or wide, by the entry point
  const void* className;  // ANSI or wide, by the entry point
  std::uint32_t extendedStyle;
  // Negative: the largest client width is its absolute value; otherwise a
  // window width from which the frame's width is taken off.
  std::int32_t maxClientWidth;
  std::int32_t maxClientHeight;
  HCURSOR cursor;  // 1: the standard arrow
  // Play areas (kind 1): a COLORREF; other kinds an HBRUSH, 1 the white brush.
  qvx::Word background;
  std::int32_t kind;    // qvx::PlayWindowKind
  std::uint32_t flags;  // initial window flags (low 16 bits)
  HWND adoptedWindow;   // an existing window to use instead of a new one; 0 none
};
QVX_ASSERT_SIZE_I686(WindowDescriptor, 80);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, instance, 8);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, parent, 16);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, height, 20);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, width, 24);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, x, 32);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, title, 40);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, className, 44);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, extendedStyle, 48);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, maxClientWidth, 52);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, cursor, 60);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, background, 64);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, kind, 68);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, flags, 72);
QVX_ASSERT_OFFSET_I686(WindowDescriptor, adoptedWindow, 76);

namespace qvx {

inline constexpr std::uint32_t kWindowDescriptorBasicSize = 76;
inline constexpr std::uint32_t kWindowDescriptorAdoptingSize = 80;

// WindowDescriptor::cursor for the standard arrow.
inline const HCURSOR kStandardArrowCursor = reinterpret_cast<HCURSOR>(qvx::UWord{1});

// CreatePlayWindowA/W results at or below this are failure codes.
inline constexpr qvx::UWord kLastPlayWindowFailure = 32;

enum PlayWindowKind : std::int32_t {
  kPlayWindowPlayArea = 1,  // with an update list and a sprite pool for 400
  kPlayWindowPlain = 2,     // any kind but 1 and 3
  kPlayWindowWrapped = 3,   // an existing window, not created by the library
};

// Window flags.
inline constexpr std::uint16_t kWindowSizing = 0x0001;  // WM_SIZE is correcting the size
// The drawing surface is scaled to the client area; the window takes any size.
inline constexpr std::uint16_t kWindowStretch = 0x0002;
// WM_PAINT and WM_ERASEBKGND go to the default procedure.
inline constexpr std::uint16_t kWindowDefaultPaint = 0x0008;
// The update list keeps overlapping rectangles, dropping only contained ones.
inline constexpr std::uint16_t kWindowContainedUpdates = 0x0010;
inline constexpr std::uint16_t kWindowWide = 0x0080;     // wide API for the window
inline constexpr std::uint16_t kWindowWrapped = 0x0100;  // kind 3
inline constexpr std::uint16_t kWindowMdiFrame = 0x0200;
inline constexpr std::uint16_t kWindowSubclassed = 0x0400;  // the caller's; not read
inline constexpr std::uint16_t kWindowMdiChild = 0x0800;
inline constexpr std::uint16_t kWindowKeepsDC = 0x1000;
inline constexpr std::uint16_t kWindowCallerSurface = 0x2000;
inline constexpr std::uint16_t kWindowAdopted = 0x8000;

// Window options (ControlPlayWindow codes 9 and 10).
inline constexpr std::uint16_t kOptionUpdatesSuspended = 0x0001;
// Palettes are selected into the window that holds a switched display mode.
inline constexpr std::uint16_t kOptionPaletteInFullScreen = 0x0002;
inline constexpr std::uint16_t kOptionWaitVerticalBlank = 0x0008;
inline constexpr std::uint16_t kOptionNoBackgroundStore = 0x0010;

// ControlPlayWindow codes.
enum PlayWindowControl : std::int32_t {
  kControlNewSpritePool = 1,  // count: the sprites the new pool holds
  kControlSetAppOptions = 2,
  kControlGetAppOptions = 4,
  kControlGetOptions = 9,
  kControlSetOptions = 10,
};

// Posted to a dialog's parent for every key pressed in the dialog while the
// dialog key hook is installed; wParam and lParam are the key's.
inline constexpr UINT kDialogKeyHookMessage = 0x8005;

// The most rectangles an update list holds; more enlarge the first.
inline constexpr std::int32_t kMaxUpdateRects = 513;

}  // namespace qvx

// The rectangles of window surface 0 that changed since the last update
// (right and bottom exclusive). Without kWindowContainedUpdates no two
// overlap (touching edges are allowed).
struct UpdateRectList {
  std::uint32_t count;  // 0..513
  RECT rects[qvx::kMaxUpdateRects];
};
QVX_ASSERT_SIZE(UpdateRectList, 4 + 513 * 16);

// A copy of an area of window surface 0, owned by the caller; empty when
// `surface` is null.
struct SavedBackground {
  cSurfaceImplementation* surface;
  RECT rect;  // where the copy came from
};
QVX_ASSERT_SIZE_I686(SavedBackground, 20);
QVX_ASSERT_OFFSET_I686(SavedBackground, rect, 4);

// How a window layer's sprites are composed onto a display driver's
// surface.
struct WindowLayer {
  std::uint32_t reserved;
  std::uint32_t ink;        // ink word
  qvx::Word inkParameter;   // or an effect object
  std::uint32_t options;    // bit 0: draw straight onto the window surface
  float values[3];          // 1.0 when the layer is made
  std::int32_t value;       // 0 when the layer is made
};
QVX_ASSERT_SIZE_I686(WindowLayer, 32);
QVX_ASSERT_OFFSET_I686(WindowLayer, values, 16);

// Creation. Results of 32 or less are failures: 0 no memory, 1 no
// application, 2 no window was made.
QVXS2_API PlayWindow* CreatePlayWindowA(MediaApp* app, const WindowDescriptor* descriptor);
QVXS2_API PlayWindow* CreatePlayWindowW(MediaApp* app, const WindowDescriptor* descriptor);
// Wraps an existing window (kind 3, cursor 1, the black brush).
QVXS2_API PlayWindow* AttachPlayWindowA(MediaApp* app, HWND window);
QVXS2_API PlayWindow* AttachPlayWindowW(MediaApp* app, HWND window);
// Destroys the windows whose parent is this one first. A window the
// library made is destroyed and its record goes with it; a wrapped or
// adopted one stays and only its record goes.
QVXS2_API void DestroyPlayWindow(PlayWindow* window);
// The calling thread's play window of that window, or null.
QVXS2_API PlayWindow* FindPlayWindow(HWND window);

QVXS2_API std::uint32_t GetPlayWindowFlags(PlayWindow* window);
QVXS2_API void SetPlayWindowFlags(PlayWindow* window, std::uint32_t flags);
QVXS2_API HWND GetPlayWindowHandle(PlayWindow* window);
QVXS2_API HWND GetPlayWindowMdiClient(PlayWindow* window);
// 0x8000 keeps the current coordinate.
QVXS2_API void MovePlayWindow(PlayWindow* window, std::int32_t x, std::int32_t y);
// 0x8000 keeps the current size; 0 or less is a client size of its
// absolute value.
QVXS2_API void ResizePlayWindow(PlayWindow* window, std::int32_t width, std::int32_t height);
QVXS2_LABELLED_API LRESULT CALLBACK PlayWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    QVX_SYMBOL("PlayWindowProcA");
QVXS2_LABELLED_API LRESULT CALLBACK PlayWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    QVX_SYMBOL("PlayWindowProcW");
// Returns the new menu; the third value is not used.
QVXS2_API HMENU SetPlayWindowMenu(PlayWindow* window, HMENU menu, qvx::Word unused);
// Ends any wait cursor; returns the previous cursor.
QVXS2_API HCURSOR SetPlayWindowCursor(PlayWindow* window, HCURSOR cursor);
QVXS2_API void BeginWaitCursor(PlayWindow* window);
QVXS2_API void EndWaitCursor(PlayWindow* window);
QVXS2_API HDC GetPlayWindowDC(PlayWindow* window);
QVXS2_API void ReleasePlayWindowDC(PlayWindow* window, HDC dc);
// See qvx::PlayWindowControl; 0 for a null window.
QVXS2_API std::int32_t ControlPlayWindow(PlayWindow* window, std::int32_t code, std::int32_t value,
                                         std::int32_t count);
QVXS2_API void SetWindowBackgroundColor(PlayWindow* window, COLORREF colour);
QVXS2_API void SetWindowPen(PlayWindow* window, COLORREF colour, std::int32_t style, std::int32_t width);
QVXS2_API void SetWindowBackgroundMode(PlayWindow* window, std::int32_t mode);
// {0, 0, largest client width, largest client height}.
QVXS2_API void GetWindowClientRect(PlayWindow* window, RECT* rect);

QVXS2_LABELLED_API LRESULT CALLBACK DialogKeyHookProc(int code, WPARAM wParam, LPARAM lParam) QVX_SYMBOL("DialogKeyHookProc");
// Installs the hook for the calling thread, or counts one more user.
QVXS2_API HHOOK InstallDialogKeyHook();
// 0 when no user is left to remove.
QVXS2_API qvx::Bool32 RemoveDialogKeyHook();

// Window surfaces. Surface 0 is the caller's and never freed; surface 1,
// the background store, is the library's.
QVXS2_API qvx::Bool32 AttachWindowSurface(PlayWindow* window, cSurfaceHandle* surface);
QVXS2_API void DetachWindowSurface(PlayWindow* window);
QVXS2_API cSurfaceHandle* GetWindowSurface(PlayWindow* window, std::int32_t which);
QVXS2_API void ActivateWindowSurface(PlayWindow* window);
QVXS2_API void RefreshWindowSurface(PlayWindow* window);
QVXS2_API HDC GetWindowSurfaceDC(PlayWindow* window);
QVXS2_API void ReleaseWindowSurfaceDC(PlayWindow* window, HDC dc);
QVXS2_API std::int32_t PaintWindowToScreen(PlayWindow* window);
QVXS2_API void SetWindowClipRect(PlayWindow* window, std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom);
QVXS2_API std::int32_t ScrollWindowSurface(PlayWindow* window, std::int32_t destX, std::int32_t destY,
                                           std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                           std::int32_t height);

// Drawing into window surface 0; each adds what it touched to the update
// list.
// Exclusive rectangle.
QVXS2_API void FillWindowRectBrush(PlayWindow* window, std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom, HBRUSH brush);
// Inclusive rectangle.
QVXS2_API void FillWindowRect(PlayWindow* window, std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom, COLORREF colour);
// Four 16-bit values: left, top, right, bottom, inclusive.
QVXS2_API void DrawWindowRect(PlayWindow* window, const std::int16_t* corners);
QVXS2_API void DrawWindowFrameRect(PlayWindow* window, const RECT* rect);
// `segments` lines through segments + 1 points.
QVXS2_API void DrawWindowPolyline(PlayWindow* window, const POINT* points, std::int32_t segments);
// Format bit 0x8000 only measures (the bottom returns the height).
QVXS2_API std::int32_t DrawWindowTextA(PlayWindow* window, HFONT font, RECT* rect, const char* text,
                                       COLORREF colour, std::uint32_t format);
QVXS2_API std::int32_t DrawWindowTextW(PlayWindow* window, HFONT font, RECT* rect, const wchar_t* text,
                                       COLORREF colour, std::uint32_t format);
// Flags bit 0: the image's hot spot goes to (x, y); bit 1: opaque.
QVXS2_API qvx::Bool32 DrawImageInWindow(PlayWindow* window, std::int32_t image, std::int32_t x, std::int32_t y,
                                        std::uint32_t flags);
QVXS2_API qvx::Bool32 DrawImageInWindowInk(PlayWindow* window, std::int32_t image, std::int32_t x, std::int32_t y,
                                           std::uint32_t flags, std::uint32_t ink, qvx::Word parameter);

// Inclusive rectangle. 0 when saved; -1 (the record emptied) when nothing
// could be.
QVXS2_API std::int32_t SaveWindowBackground(PlayWindow* window, SavedBackground* saved, std::int32_t left,
                                            std::int32_t top, std::int32_t right, std::int32_t bottom);
QVXS2_API void RestoreWindowBackground(PlayWindow* window, SavedBackground* saved);
QVXS2_API void FreeSavedBackground(SavedBackground* saved);

// The update list and the copy to the window.
QVXS2_API void ClearUpdateRects(PlayWindow* window);
// Null: the whole window.
QVXS2_API void AddUpdateRect(PlayWindow* window, const RECT* rect);
QVXS2_API void AddUpdateRectXY(PlayWindow* window, std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom);
QVXS2_API UpdateRectList* GetUpdateRects(PlayWindow* window);
QVXS2_API void UpdatePlayWindow(PlayWindow* window);
// 0 suspends the copies to the window; rectangles still gather.
QVXS2_API void EnablePlayWindowUpdate(PlayWindow* window, qvx::Bool32 on);
