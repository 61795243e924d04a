// Entry point of QVXS2.dll.
#include <windows.h>

#include "app/library_entry.h"

// The loader lock is held during these calls, so the four hooks must not load libraries or wait
// for other threads.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      qvx::lib::AttachLibraryProcess(module);
      break;
    case DLL_THREAD_ATTACH:
      qvx::lib::AttachLibraryThread();
      break;
    case DLL_THREAD_DETACH:
      qvx::lib::DetachLibraryThread();
      break;
    case DLL_PROCESS_DETACH:
      qvx::lib::DetachLibraryProcess();
      break;
    default:
      break;
  }
  // Windows heeds this only on process attach, where FALSE would make the load fail.
  return TRUE;
}
