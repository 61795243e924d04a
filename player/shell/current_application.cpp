/*
 * Switches the runtime's globals from one application to another and keeps the growable array of
 * open applications. SetCurrentApplication derives the frame, run header and windows in Globals()
 * from the record it is given, and returns the previous pointer so that a caller can restore it.
 * The array holds plain pointers in opening order, and the window lookup searches it.
 */
#include "shell/current_application.h"

#include <cstring>

#include "qvx/memory.h"
#include "runner/frames/frame_record.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kListGrowth = 10;

struct OpenApplicationList {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  ApplicationRecord** items = nullptr;
};

OpenApplicationList g_open;

}  // namespace

ApplicationRecord* CurrentApplication() { return Globals().application; }

ApplicationRecord* SetCurrentApplication(ApplicationRecord* application) {
  RuntimeGlobals& globals = Globals();
  ApplicationRecord* previous = globals.application;
  // Setting the application that is already current changes nothing, so a new frame or window in
  // its record is not picked up here.
  if (application == previous) return previous;
  FrameRecord* frame = application ? application->currentFrame : nullptr;
  if (frame != globals.frame) {
    globals.runHeader = frame ? frame->runHeader : nullptr;
    globals.frame = frame;
  }
  globals.application = application;
  globals.frameWindow = application ? application->frameWindow : nullptr;
  globals.framePlayWindow = application ? application->framePlayWindow : nullptr;
  PlayWindows().ActivateSurface(globals.framePlayWindow);
  return previous;
}

void AddOpenApplication(ApplicationRecord* application) {
  if (g_open.count == g_open.capacity) {
    ApplicationRecord** items = g_open.items;
    const std::int32_t capacity = g_open.capacity + kListGrowth;
    // g_open is updated only once the allocation has succeeded. Capacity goes 0, 10, 20 and so on.
    if (!(items ? ReallocateBlock(capacity, items) : AllocateBlock(capacity, items, false))) return;
    g_open.items = items;
    g_open.capacity = capacity;
  }
  g_open.items[g_open.count++] = application;
}

void RemoveOpenApplication(ApplicationRecord* application) {
  for (std::int32_t i = 0; i < g_open.count; ++i) {
    if (g_open.items[i] != application) continue;
    // Closes the gap and keeps the order: removing index 1 of 4 moves two pointers down.
    std::memmove(g_open.items + i, g_open.items + i + 1, sizeof(ApplicationRecord*) * (g_open.count - i - 1));
    if (--g_open.count == 0) ClearOpenApplications();
    return;
  }
}

std::int32_t OpenApplicationCount() { return g_open.count; }

ApplicationRecord* OpenApplicationAt(std::int32_t index) {
  return index >= 0 && index < g_open.count ? g_open.items[index] : nullptr;
}

void ClearOpenApplications() {
  FreeBlock(g_open.items);
  g_open = OpenApplicationList{};
}

ApplicationRecord* FindApplicationOfWindow(HWND window) {
  // The null test keeps a null handle from matching a main window that does not exist.
  if (window && window == Globals().mainWindow) return TopLevelApplication(CurrentApplication());
  for (std::int32_t i = 0; i < g_open.count; ++i) {
    if (g_open.items[i]->frameWindow == window) return g_open.items[i];
  }
  return nullptr;
}

}  // namespace qvx::player
