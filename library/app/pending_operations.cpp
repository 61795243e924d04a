#include "app/pending_operations.h"

#include "app/application_palette.h"
#include "windows/play_window.h"

void DestroyPlayWindow(PlayWindow* window) {
  if (window) qvx::lib::FreePlayWindowRecord(window);
}

namespace qvx::lib {

void ReleasePlayWindowResources(PlayWindow* window) { RestoreWindowPalette(window); }

}  // namespace qvx::lib
