// What a module loaded in the process exports and imports, read from its
// own tables in memory, as the loader reads them; and its imports pointed
// elsewhere.
#pragma once

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qvx::test {

// The names the module exports.
std::set<std::string> ExportedNames(HMODULE module);

// What the module imports from `library` (compared without regard to
// case): the ordinals it imports by ordinal, and the names it imports by name.
struct LibraryImports {
  std::vector<std::uint16_t> ordinals;
  std::vector<std::string> names;
};
LibraryImports ImportsFrom(HMODULE module, const char* library);

// Points the module's import that holds `original` at `replacement`; false
// when the module imports no such function.
bool RedirectImport(HMODULE module, const void* original, const void* replacement);

}  // namespace qvx::test
