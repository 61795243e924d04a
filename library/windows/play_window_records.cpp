#include "qvx/memory.h"
#include "app/media_app.h"
#include "app/pending_operations.h"
#include "windows/play_window.h"
#include "windows/play_window_display_mode.h"

namespace qvx::lib {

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

void FreePlayWindowRecord(PlayWindow* window) {
  if (!window) return;
  // A switched screen mode lives in the drawing surface: it is given back
  // before the surface goes, or nothing could restore it.
  GiveBackDisplayModeOf(window);
  ReleasePlayWindowResources(window);
  if (MediaApp* app = window->app) {
    if (const std::int32_t handle = HandleList_Find(&app->windows, reinterpret_cast<Word>(window))) {
      HandleList_Remove(&app->windows, handle);
    }
  }
  FreeBlock(window);
}

}  // namespace qvx::lib
