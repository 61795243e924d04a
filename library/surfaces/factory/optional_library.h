// Loading of libraries that may be absent (the display drivers): no error
// box while loading, every entry point of a null-terminated name list must
// exist, and the first entry, when given, must agree to be used.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::lib {

inline constexpr std::int32_t kOptionalLibraryEntries = 3;

struct OptionalLibrary {
  HMODULE module = nullptr;
  Bool32 failed = 0;  // set by a failed load; an unload keeps it
  FARPROC entries[kOptionalLibraryEntries] = {};
};

// Loads `path` and resolves `names` (null-terminated, at most
// kOptionalLibraryEntries) in order into `entries`, then calls the first
// entry as a stdcall function without arguments; a 0 answer, a missing
// file or a missing name leaves the library unloaded and `failed` set.
void LoadOptionalLibrary(OptionalLibrary& library, const wchar_t* path, const char* const* names);
// An entry as the function type it has.
template <typename Function>
Function EntryAs(FARPROC entry) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry));
}

// Frees a loaded library and clears `failed`; nothing for one that is not loaded.
void UnloadOptionalLibrary(OptionalLibrary& library);

}  // namespace qvx::lib
