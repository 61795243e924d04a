/*
 * Looks up one routine by ordinal in a library already loaded in the process and forwards calls to
 * it.
 */
#include "nodes/camera/library_imports.h"

namespace qvx::nodes::camera {

namespace {

GetWindowClientRectRoutine FindGetWindowClientRect() {
  HMODULE library = GetModuleHandleA("QVXS2.dll");
  if (library == nullptr) return nullptr;
  return reinterpret_cast<GetWindowClientRectRoutine>(reinterpret_cast<void (*)()>(
      GetProcAddress(library, MAKEINTRESOURCEA(kGetWindowClientRectOrdinal))));
}

}  // namespace

void GetWindowClientRect(PlayWindow* window, RECT* rectangle) {
  // The lookup runs once, at the first call, and a null result is kept as well, so a library
  // loaded later is not asked.
  static const GetWindowClientRectRoutine routine = FindGetWindowClientRect();
  if (routine != nullptr) routine(window, rectangle);
}

}  // namespace qvx::nodes::camera
