// Entry point of QVXS2.dll: the surface side of attaching and detaching
// processes and threads.
#include <windows.h>

#include "qvx/surface_library.h"
#include "palettes/shared_palette.h"
#include "surfaces/factory/surface_prototypes.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      AttachSurfaceLibrary();
      break;
    case DLL_THREAD_ATTACH:
      CaptureSystemPalette();
      break;
    case DLL_THREAD_DETACH:
      DetachPaletteThread();
      break;
    case DLL_PROCESS_DETACH:
      DetachSurfaceLibraryThread();
      // The process may end on another thread than the one that attached,
      // whose detach then finds nothing to undo: the prototypes go anyway,
      // before the palettes they hold.
      qvx::lib::ReleaseAllPrototypes();
      qvx::lib::FreeAllSharedPalettes();
      break;
    default:
      break;
  }
  return TRUE;
}
