// The library's record of a window in which an application is shown. It
// belongs to its application object's window list from its creation until
// it is freed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "collision/playfield_masks.h"
#include "qvx/abi.h"

struct MediaApp;
class cSurfaceHandle;
class cSurfaceImplementation;
struct UpdateList;
struct SpritePool;
struct WindowLayer;

struct PlayWindow {
  MediaApp* app;
  HWND window;
  HWND parent;                 // CloseChildPlayWindows compares it
  HWND mdiClient;
  HDC keptDC;                  // kept for the window's life (flag kWindowKeepsDC)
  HPALETTE selectedPalette;    // selected into the kept DC by SelectWindowPalette
  HPALETTE previousPalette;    // the kept DC's palette before the first selection
  std::uint16_t flags;
  std::uint16_t options;       // update options
  std::uint16_t mode;          // the application's mode word, kept equal to it
  std::int32_t surfaceIndicator;  // 0 none attached, -1 a caller's surface
  cSurfaceHandle* surface0;    // the drawing surface shown in the window
  cSurfaceImplementation* surface0Implementation;
  cSurfaceHandle* surface1;    // the background store
  cSurfaceImplementation* surface1Implementation;
  qvx::lib::PlayfieldMasks planes;
  UpdateList* updateList;
  std::int32_t clientWidth;    // the maximum client size, also the attached surface's
  std::int32_t clientHeight;
  std::int32_t nonClientWidth;
  std::int32_t nonClientHeight;
  HBRUSH background;           // play areas: a colour or palette index instead
  COLORREF backgroundColour;
  COLORREF penColour;
  std::uint16_t backgroundIndex;
  std::uint16_t penIndex;
  std::int32_t penWidthLessOne;
  std::int32_t backgroundMode;
  std::int32_t rasterOperation;
  HPEN pen;
  HCURSOR cursor;
  HCURSOR savedCursor;
  std::int32_t waitDepth;
  HMENU menu;
  SpritePool* spritePool;
  std::uint32_t lastUpdateTime;
  std::int32_t layerCount;
  WindowLayer* layers;
  cSurfaceHandle* layerSurface;
};
QVX_ASSERT_OFFSET_I686(PlayWindow, keptDC, 16);
QVX_ASSERT_OFFSET_I686(PlayWindow, flags, 28);
QVX_ASSERT_OFFSET_I686(PlayWindow, options, 30);
QVX_ASSERT_OFFSET_I686(PlayWindow, mode, 32);
QVX_ASSERT_OFFSET_I686(PlayWindow, surfaceIndicator, 36);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface0, 40);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface1, 48);
QVX_ASSERT_OFFSET_I686(PlayWindow, planes, 56);

namespace qvx {

// PlayWindow flags.
inline constexpr std::uint16_t kWindowSizing = 0x0001;
inline constexpr std::uint16_t kWindowStretch = 0x0002;
inline constexpr std::uint16_t kWindowDefaultPaint = 0x0008;
inline constexpr std::uint16_t kWindowContainedUpdates = 0x0010;
inline constexpr std::uint16_t kWindowWide = 0x0080;
inline constexpr std::uint16_t kWindowWrapped = 0x0100;
inline constexpr std::uint16_t kWindowMdiFrame = 0x0200;
inline constexpr std::uint16_t kWindowSubclassed = 0x0400;
inline constexpr std::uint16_t kWindowMdiChild = 0x0800;
inline constexpr std::uint16_t kWindowKeepsDC = 0x1000;
inline constexpr std::uint16_t kWindowCallerSurface = 0x2000;
inline constexpr std::uint16_t kWindowAdopted = 0x8000;

// PlayWindow options.
inline constexpr std::uint16_t kOptionUpdatesSuspended = 0x0001;
// Palettes are selected into the window that holds a switched display mode.
inline constexpr std::uint16_t kOptionPaletteInFullScreen = 0x0002;
inline constexpr std::uint16_t kOptionWaitVerticalBlank = 0x0008;
inline constexpr std::uint16_t kOptionNoBackgroundStore = 0x0010;

}  // namespace qvx

namespace qvx::lib {

// The window's play-field planes.
inline PlayfieldMasks& PlanesOf(PlayWindow* window) { return window->planes; }

// A zeroed record of the application's mode, appended to its window list;
// null when memory is short.
PlayWindow* NewPlayWindowRecord(MediaApp* app);
// Gives back the display mode the window switched, releases the window's
// resources, takes the record out of its application's list and frees it.
// The window itself is not touched.
void FreePlayWindowRecord(PlayWindow* window);

}  // namespace qvx::lib
