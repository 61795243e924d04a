#include "app/library_entry.h"

#include "app/default_depth.h"
#include "app/thread_media_apps.h"
#include "palettes/shared_palette.h"
#include "pixel/palette_pair_memo.h"
#include "qvx/surface_library.h"
#include "surfaces/factory/surface_prototypes.h"

namespace qvx::lib {

namespace {

constexpr DWORD kModulePathCharacters = 263;

HINSTANCE g_module = nullptr;
char g_modulePath[kModulePathCharacters + 1] = {};

}  // namespace

void AttachLibraryProcess(HINSTANCE module) {
  g_module = module;
  if (!GetModuleFileNameA(module, g_modulePath, kModulePathCharacters)) g_modulePath[0] = '\0';
  g_modulePath[kModulePathCharacters] = '\0';
  DetectDefaultDepthMode(SystemScreen());
  AttachSurfaceLibrary();
}

void AttachLibraryThread() { CaptureSystemPalette(); }

void DetachLibraryThread() {
  DetachPaletteThread();
  // The thread's application objects are not destroyed, only its list.
  FreeThreadMediaAppList();
}

void DetachLibraryProcess() {
  DetachSurfaceLibraryThread();
  // The process may end on another thread than the one that attached,
  // whose detach then finds nothing to undo: the prototypes go anyway,
  // before the palettes they hold.
  ReleaseAllPrototypes();
  FreeAllSharedPalettes();
  pixel::FreePalettePairMemos();
  FreeThreadMediaAppList();
  FreeMediaAppSlot();
}

HINSTANCE LibraryModule() { return g_module; }

const char* LibraryModulePath() { return g_modulePath; }

}  // namespace qvx::lib
