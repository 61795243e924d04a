// Play window records: their place in the application's list, what they
// own, how they are found by window, and the watches that learn when one is
// freed.
#include "app/application_palette.h"
#include "app/media_app.h"
#include "app/thread_media_apps.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "sprites/sprite_pool.h"
#include "windows/play_window.h"
#include "windows/play_window_display_mode.h"

namespace qvx::lib {

namespace {

// The watches of the calling thread, innermost first. Records are freed on
// the thread whose window procedure runs for them.
thread_local RecordWatch* t_watches = nullptr;

void DeleteHandle(cSurfaceHandle*& handle, cSurfaceImplementation** implementation = nullptr) {
  if (handle) DeleteSurfaceHandle(handle);
  handle = nullptr;
  if (implementation) *implementation = nullptr;
}

// A device context got with GetDC goes back to its window while the window
// still exists; otherwise it would stay taken after the record is gone.
void ReleaseKeptDC(PlayWindow* window) {
  if (window->keptDC && window->window && IsWindow(window->window)) ReleaseDC(window->window, window->keptDC);
  window->keptDC = nullptr;
}

}  // namespace

RecordWatch::RecordWatch(PlayWindow* record, bool creation)
    : record_(record), creation_(creation), outer_(t_watches) {
  t_watches = this;
}

RecordWatch::~RecordWatch() { t_watches = outer_; }

void RecordWatch::NoteFreed(PlayWindow* record) {
  for (RecordWatch* watch = t_watches; watch; watch = watch->outer_) {
    if (watch->record_ == record) watch->record_ = nullptr;
  }
}

bool RecordWatch::BeingCreated(const PlayWindow* record) {
  for (const RecordWatch* watch = t_watches; watch; watch = watch->outer_) {
    if (watch->creation_ && watch->record_ == record) return true;
  }
  return false;
}

PlayWindow* NewPlayWindowRecord(MediaApp* app) {
  PlayWindow* window = nullptr;
  if (!app || !AllocateBlock(1, window)) return nullptr;
  window->app = app;
  window->mode = app->modeWord;
  if (!HandleList_Append(&app->windows, reinterpret_cast<Word>(window))) {
    FreeBlock(window);
    return nullptr;
  }
  return window;
}

void ReleasePlayWindowResources(PlayWindow* window) {
  FreeSpritePool(window->spritePool);
  if (window->layers) FreeBlock(window->layers);
  window->layerCount = 0;
  DeleteHandle(window->layerSurface);
  DeleteHandle(window->surface1, &window->surface1Implementation);
  // The drawing surface is the caller's: the window only lets go of it.
  window->surface0 = nullptr;
  window->surface0Implementation = nullptr;
  window->surfaceIndicator = 0;
  window->flags &= static_cast<std::uint16_t>(~kWindowCallerSurface);
  if (window->updateList) FreeBlock(window->updateList);
  PlanesOf(window).Free();
  if (window->pen) DeleteObject(window->pen);
  window->pen = nullptr;
  RestoreWindowPalette(window);
}

void FreePlayWindowRecord(PlayWindow* window) {
  if (!window) return;
  // A switched screen mode lives in the drawing surface: it is given back
  // before the surface goes, or nothing could restore it.
  GiveBackDisplayModeOf(window);
  ReleasePlayWindowResources(window);
  ReleaseKeptDC(window);
  if (MediaApp* app = window->app) {
    if (const std::int32_t handle = HandleList_Find(&app->windows, reinterpret_cast<Word>(window))) {
      HandleList_Remove(&app->windows, handle);
    }
  }
  RecordWatch::NoteFreed(window);
  FreeBlock(window);
}

PlayWindow* FindPlayWindowInThread(HWND window) {
  const HandleList* apps = GetThreadMediaAppList();
  if (!window || !apps) return nullptr;
  for (std::int32_t a = apps->first; a > 0 && a < apps->capacity; a = apps->items[a].next) {
    auto* app = reinterpret_cast<MediaApp*>(apps->items[a].data);
    if (!app) continue;
    const HandleList& list = app->windows;
    for (std::int32_t w = list.first; w > 0 && w < list.capacity; w = list.items[w].next) {
      auto* record = reinterpret_cast<PlayWindow*>(list.items[w].data);
      if (record && record->window == window) return record;
    }
  }
  return nullptr;
}

void CloseChildPlayWindows(PlayWindow* window) {
  if (!window->app || !window->window) return;
  // Destroying a child changes the list: each round starts again. Every
  // destroyed child leaves the list, so the rounds end.
  for (;;) {
    PlayWindow* child = nullptr;
    ForEachPlayWindow(window->app, [&](PlayWindow* other) {
      if (!child && other != window && other->parent == window->window) child = other;
    });
    if (!child) return;
    DestroyPlayWindow(child);
  }
}

}  // namespace qvx::lib
