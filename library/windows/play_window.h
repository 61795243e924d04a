// The library's record of a window in which an application is shown. It
// belongs to its application object's window list from its creation until
// it is freed: at WM_DESTROY for windows the library made, by
// DestroyPlayWindow (or the application's destruction) for wrapped and
// adopted ones.
#pragma once

#include <windows.h>

#include <cstdint>

#include "collision/playfield_masks.h"
#include "qvx/abi.h"
#include "qvx/play_windows.h"

struct MediaApp;
class cSurfaceHandle;
class cSurfaceImplementation;
struct SpritePool;

struct PlayWindow {
  MediaApp* app;
  HWND window;
  HWND parent;                 // CloseChildPlayWindows compares it
  HWND mdiClient;              // frames: their client; MDI children: the frame's
  HDC keptDC;                  // kept for the window's life (kWindowKeepsDC)
  HPALETTE selectedPalette;    // selected into the kept DC by SelectWindowPalette
  HPALETTE previousPalette;    // the kept DC's palette before the first selection
  std::uint16_t flags;
  std::uint16_t options;       // update options
  std::uint16_t mode;          // the application's mode word, kept equal to it
  std::int32_t surfaceIndicator;  // 0 none attached, -1 a caller's surface
  cSurfaceHandle* surface0;    // the drawing surface shown in the window (the caller's)
  cSurfaceImplementation* surface0Implementation;
  cSurfaceHandle* surface1;    // the background store (the library's)
  cSurfaceImplementation* surface1Implementation;
  qvx::lib::PlayfieldArea planeArea;
  UpdateRectList* updateList;  // play areas only
  std::int32_t clientWidth;    // the largest client size, also the attached surface's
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
  qvx::lib::PlayfieldClip planeClip;
  SpritePool* spritePool;
  std::uint32_t lastUpdateTime;  // of the last update paced to the vertical blank
  std::int32_t layerCount;
  WindowLayer* layers;
  cSurfaceHandle* layerSurface;  // a display driver's composition surface
};
QVX_ASSERT_OFFSET_I686(PlayWindow, window, 4);
QVX_ASSERT_OFFSET_I686(PlayWindow, parent, 8);
QVX_ASSERT_OFFSET_I686(PlayWindow, mdiClient, 12);
QVX_ASSERT_OFFSET_I686(PlayWindow, keptDC, 16);
QVX_ASSERT_OFFSET_I686(PlayWindow, selectedPalette, 20);
QVX_ASSERT_OFFSET_I686(PlayWindow, previousPalette, 24);
QVX_ASSERT_OFFSET_I686(PlayWindow, flags, 28);
QVX_ASSERT_OFFSET_I686(PlayWindow, options, 30);
QVX_ASSERT_OFFSET_I686(PlayWindow, mode, 32);
QVX_ASSERT_OFFSET_I686(PlayWindow, surfaceIndicator, 36);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface0, 40);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface0Implementation, 44);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface1, 48);
QVX_ASSERT_OFFSET_I686(PlayWindow, surface1Implementation, 52);
QVX_ASSERT_OFFSET_I686(PlayWindow, planeArea, 56);
QVX_ASSERT_OFFSET_I686(PlayWindow, updateList, 96);
QVX_ASSERT_OFFSET_I686(PlayWindow, clientWidth, 100);
QVX_ASSERT_OFFSET_I686(PlayWindow, clientHeight, 104);
QVX_ASSERT_OFFSET_I686(PlayWindow, nonClientWidth, 108);
QVX_ASSERT_OFFSET_I686(PlayWindow, nonClientHeight, 112);
QVX_ASSERT_OFFSET_I686(PlayWindow, background, 116);
QVX_ASSERT_OFFSET_I686(PlayWindow, backgroundColour, 120);
QVX_ASSERT_OFFSET_I686(PlayWindow, penColour, 124);
QVX_ASSERT_OFFSET_I686(PlayWindow, backgroundIndex, 128);
QVX_ASSERT_OFFSET_I686(PlayWindow, penIndex, 130);
QVX_ASSERT_OFFSET_I686(PlayWindow, penWidthLessOne, 132);
QVX_ASSERT_OFFSET_I686(PlayWindow, backgroundMode, 136);
QVX_ASSERT_OFFSET_I686(PlayWindow, rasterOperation, 140);
QVX_ASSERT_OFFSET_I686(PlayWindow, pen, 144);
QVX_ASSERT_OFFSET_I686(PlayWindow, cursor, 148);
QVX_ASSERT_OFFSET_I686(PlayWindow, savedCursor, 152);
QVX_ASSERT_OFFSET_I686(PlayWindow, waitDepth, 156);
QVX_ASSERT_OFFSET_I686(PlayWindow, menu, 160);
QVX_ASSERT_OFFSET_I686(PlayWindow, planeClip, 164);
QVX_ASSERT_OFFSET_I686(PlayWindow, spritePool, 184);
QVX_ASSERT_OFFSET_I686(PlayWindow, lastUpdateTime, 188);
QVX_ASSERT_OFFSET_I686(PlayWindow, layerCount, 192);
QVX_ASSERT_OFFSET_I686(PlayWindow, layers, 196);
QVX_ASSERT_OFFSET_I686(PlayWindow, layerSurface, 200);
QVX_ASSERT_SIZE_I686(PlayWindow, 204);

namespace qvx::lib {

// A zeroed record of the application's mode, appended to its window list;
// null when memory is short.
PlayWindow* NewPlayWindowRecord(MediaApp* app);
// Gives back the display mode the window switched, releases the window's
// resources, takes the record out of its application's list and frees it.
// The window itself is not destroyed.
void FreePlayWindowRecord(PlayWindow* window);
// What a play window owns besides its record: sprites and their pool,
// window layers, the library's surfaces, update list, planes and pen; and
// the palette selected into its device context goes back. The caller's
// drawing surface is only let go.
void ReleasePlayWindowResources(PlayWindow* window);
// The record of `window` among the calling thread's applications, in list
// order; null when none.
PlayWindow* FindPlayWindowInThread(HWND window);
// Destroys every other play window of the application whose parent is
// this one's window.
void CloseChildPlayWindows(PlayWindow* window);

// The planes' operations over the window's two plane parts.
inline PlayfieldMasks PlanesOf(PlayWindow* window) { return {window->planeArea, window->planeClip}; }

// Watches a record for as long as it lives: whether it was freed meanwhile
// (a window procedure may free it during a call the watcher makes), and,
// for the watch its creation keeps, that it is still being created.
class RecordWatch {
 public:
  explicit RecordWatch(PlayWindow* record, bool creation = false);
  ~RecordWatch();
  RecordWatch(const RecordWatch&) = delete;
  RecordWatch& operator=(const RecordWatch&) = delete;

  bool Freed() const { return record_ == nullptr; }
  // Called as a record is freed: every watch of it learns.
  static void NoteFreed(PlayWindow* record);
  // While its creation runs, a record has no largest client size yet.
  static bool BeingCreated(const PlayWindow* record);

 private:
  PlayWindow* record_;
  bool creation_;
  RecordWatch* outer_;
};

}  // namespace qvx::lib
