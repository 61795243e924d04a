// The program-wide cache of transition libraries and the transition objects
// made from stored transition records.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/transition_plugins.h"

// One loaded library: its module, its name as asked for (with ".dll") and
// its export.
struct TransitionLibraryEntry {
  HMODULE module;
  wchar_t* name;
  qvx::transitions::CreateTransitionExport createTransition;
};

namespace qvx::player {

// The cached entry of the library `name` (its extension replaced by
// ".dll", compared without regard to case), loading it from the extension
// folder when needed; null when it cannot be had (after "Cannot find" or
// "Cannot load" while errors are reported; silently when the library lacks
// the export or the name is no bare file name).
TransitionLibraryEntry* FindTransitionLibrary(const wchar_t* name);

// The transition object of a stored record (library name at its offset,
// UTF-16 when flag bit 1 is set), or null. The record has been checked
// to fit its block when it was loaded.
transitions::TransitionObject* CreateTransitionObject(const std::uint8_t* record);

// Frees every cached library and the cache.
void FreeTransitionLibraries();

}  // namespace qvx::player
