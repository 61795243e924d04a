/*
 * Turns stored transition records into transition objects by way of a program-wide cache of loaded
 * libraries. CreateTransitionObject reads the library name from the record, FindTransitionLibrary
 * returns the cached entry or loads and adds one, and the library's export then makes the object.
 * The cache is one reallocated array, so an entry pointer holds only until the next library is
 * added. Objects must be deleted before FreeTransitionLibraries, since their code lives in the
 * modules it unloads.
 */
#include "runner/transitions/transition_libraries.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "objects/plugin_files.h"
#include "qvx/runtime_globals.h"
#include "runner/data/paths.h"
#include "runner/data/unaligned.h"
#include "runner/frames/transition_records.h"
#include "runner/transitions/transition_calls.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::size_t kTransitionIdentifierAt = 4;

TransitionLibraryEntry* CachedLibrary(const wchar_t* name) {
  RuntimeGlobals& globals = Globals();
  for (std::int32_t i = 0; i < globals.transitionLibraryCount; ++i) {
    TransitionLibraryEntry& entry = globals.transitionLibraries[i];
    if (_wcsicmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

TransitionLibraryEntry* AddToCache(const TransitionLibraryEntry& entry) {
  RuntimeGlobals& globals = Globals();
  // The result goes into a separate pointer, so that on failure the old array and its count remain
  // valid. For the first entry the array is null and realloc allocates it.
  auto* grown = static_cast<TransitionLibraryEntry*>(
      std::realloc(globals.transitionLibraries, (globals.transitionLibraryCount + 1) * sizeof(TransitionLibraryEntry)));
  if (!grown) return nullptr;
  globals.transitionLibraries = grown;
  grown[globals.transitionLibraryCount] = entry;
  // The new entry sits at the old count, which is raised only after its address is taken.
  return &grown[globals.transitionLibraryCount++];
}

std::wstring NarrowNameToWide(const char* name) {
  // Given -1, the length includes the terminator: "Fade" yields 5, and the string is cut back to 4
  // below.
  const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

// The record's library name, which the loader has seen terminated inside
// the record's block.
std::wstring LibraryNameOf(const std::uint8_t* record) {
  const std::uint8_t* name = record + Load<std::uint32_t>(record + kTransitionNameAt);
  if (Load<std::uint32_t>(record + kTransitionFlagsAt) & kTransitionWideName) {
    std::wstring wide;
    // Characters are loaded from bytes because the name's offset need not be even. Only the zero
    // character ends the loop.
    for (const std::uint8_t* p = name;; p += 2) {
      const auto c = static_cast<wchar_t>(Load<std::uint16_t>(p));
      if (c == 0) break;
      wide.push_back(c);
    }
    return wide;
  }
  return NarrowNameToWide(reinterpret_cast<const char*>(name));
}

}  // namespace

TransitionLibraryEntry* FindTransitionLibrary(const wchar_t* name) {
  if (!name) return nullptr;
  wchar_t asked[MAX_PATH];
  // Leaves room for the terminator in the fixed buffer.
  if (std::wcslen(name) >= MAX_PATH) return nullptr;
  std::wcscpy(asked, name);
  // Done before the lookup, because cached names carry this extension and would not match
  // otherwise.
  if (!ReplaceExtension(asked, MAX_PATH, L".dll")) return nullptr;
  if (TransitionLibraryEntry* cached = CachedLibrary(asked)) return cached;

  // A name from the data stays a bare name in the extension folder.
  std::wstring path;
  if (!PluginPath(asked, L".dll", path)) return nullptr;
  const HMODULE module = LoadPluginQuietly(path);
  if (!module) {
    ReportPluginLoadFailure(asked, path);
    return nullptr;
  }
  const auto create =
      reinterpret_cast<transitions::CreateTransitionExport>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, transitions::kCreateTransitionExport)));
  // A missing export leaves the copy null, and with it the entry, so one branch below handles
  // every failure: free accepts null, and the module is unloaded. On success the cache owns both
  // module and name.
  wchar_t* copy = create ? _wcsdup(asked) : nullptr;
  TransitionLibraryEntry* entry = copy ? AddToCache({module, copy, create}) : nullptr;
  if (!entry) {
    std::free(copy);
    FreeLibrary(module);
  }
  return entry;
}

transitions::TransitionObject* CreateTransitionObject(const std::uint8_t* record) {
  if (!record) return nullptr;
  const std::wstring name = LibraryNameOf(record);
  TransitionLibraryEntry* library = FindTransitionLibrary(name.c_str());
  if (!library) return nullptr;
  const std::uint32_t parameters = Load<std::uint32_t>(record + kTransitionParametersAt);
  // The size is the 32-bit word right after the parameters' offset.
  const std::uint32_t size = Load<std::uint32_t>(record + kTransitionParametersAt + 4);
  // The parameters are passed as a pointer into the record itself, their offset counted from its
  // start.
  return CallCreateTransition(library->createTransition, 0, Load<std::uint32_t>(record + kTransitionIdentifierAt),
                              record + parameters, size);
}

void FreeTransitionLibraries() {
  RuntimeGlobals& globals = Globals();
  for (std::int32_t i = 0; i < globals.transitionLibraryCount; ++i) {
    FreeLibrary(globals.transitionLibraries[i].module);
    std::free(globals.transitionLibraries[i].name);
  }
  std::free(globals.transitionLibraries);
  // Resetting both fields lets a later lookup start with an empty cache.
  globals.transitionLibraries = nullptr;
  globals.transitionLibraryCount = 0;
}

}  // namespace qvx::player
