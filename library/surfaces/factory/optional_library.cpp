/*
 * Takes a library through three gates: the file loads, the listed names resolve, and the first
 * entry, called as an initializer, answers nonzero. Failing any gate leaves no module and `failed`
 * set.
 */
#include "surfaces/factory/optional_library.h"

#include <cstdint>

namespace qvx::lib {

namespace {

// A module handle this low is an error code of the old loader, not a module.
constexpr std::uintptr_t kHighestFailureHandle = 32;

using InitializeEntry = Bool32(WINAPI*)();

HMODULE LoadWithoutErrorBoxes(const wchar_t* path) {
  // The error mode belongs to the whole process, so the previous one is put back right after the
  // load.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(path);
  SetErrorMode(previous);
  return module;
}

// The order matters: unloading clears `failed`, so it is set afterwards.
void Fail(OptionalLibrary& library) {
  UnloadOptionalLibrary(library);
  library.failed = 1;
}

}  // namespace

void LoadOptionalLibrary(OptionalLibrary& library, const wchar_t* path, const char* const* names) {
  for (FARPROC& entry : library.entries) entry = nullptr;
  HMODULE module = LoadWithoutErrorBoxes(path);
  // Null, the usual failure answer of LoadLibraryW, falls in this range too.
  if (reinterpret_cast<std::uintptr_t>(module) <= kHighestFailureHandle) {
    library.module = nullptr;
    library.failed = 1;
    return;
  }
  library.module = module;
  for (std::int32_t i = 0; i < kOptionalLibraryEntries && names[i]; ++i) {
    library.entries[i] = GetProcAddress(module, names[i]);
    if (!library.entries[i]) {
      Fail(library);
      return;
    }
  }
  // An empty name list leaves this entry null, and the load succeeds without an initializer call.
  if (library.entries[0] && !EntryAs<InitializeEntry>(library.entries[0])()) Fail(library);
}

void UnloadOptionalLibrary(OptionalLibrary& library) {
  if (!library.module) return;
  FreeLibrary(library.module);
  library.module = nullptr;
  library.failed = 0;
  for (FARPROC& entry : library.entries) entry = nullptr;
}

}  // namespace qvx::lib
