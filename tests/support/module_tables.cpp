/*
 * Walks the headers and tables of an image already mapped into the process, where a position is
 * the module's base plus an offset stored in the image. A lookup finds its data directory first
 * and takes a zero address there as no table, giving an empty result or false. Reading imports
 * uses the table of names, while redirecting one rewrites the table of resolved addresses.
 */
#include "support/module_tables.h"

namespace qvx::test {

namespace {

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->OptionalHeader.DataDirectory[entry];
}

// Offset 0 gives the module's base rather than null, so callers check for a missing table first.
template <typename T>
const T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(reinterpret_cast<const std::uint8_t*>(module) + rva);
}

}  // namespace

std::set<std::string> ExportedNames(HMODULE module) {
  std::set<std::string> names;
  const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
  if (directory.VirtualAddress == 0) return names;
  const auto* exports = At<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
  const auto* nameTable = At<DWORD>(module, exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(At<char>(module, nameTable[i]));
  return names;
}

LibraryImports ImportsFrom(HMODULE module, const char* library) {
  LibraryImports imports;
  const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (directory.VirtualAddress == 0) return imports;
  for (const auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    if (lstrcmpiA(At<char>(module, descriptor->Name), library) != 0) continue;
    // The loader overwrites the FirstThunk entries with function addresses, while the
    // OriginalFirstThunk table keeps the ordinals and names.
    const DWORD lookup = descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
    for (const auto* thunk = At<IMAGE_THUNK_DATA>(module, lookup); thunk->u1.AddressOfData != 0; ++thunk) {
      // The top bit marks an import by ordinal: in a 32-bit module 0x80000007 gives ordinal 7.
      if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) {
        imports.ordinals.push_back(static_cast<std::uint16_t>(IMAGE_ORDINAL(thunk->u1.Ordinal)));
      } else {
        const auto* byName = At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(thunk->u1.AddressOfData));
        imports.names.emplace_back(reinterpret_cast<const char*>(byName->Name));
      }
    }
  }
  return imports;
}

bool RedirectImport(HMODULE module, const void* original, const void* replacement) {
  const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (directory.VirtualAddress == 0) return false;
  for (const auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    for (auto* slot = const_cast<void**>(At<void*>(module, descriptor->FirstThunk)); *slot; ++slot) {
      // Matches by resolved address, not by name, and stops at the first slot that holds it.
      if (*slot != original) continue;
      DWORD protection;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = const_cast<void*>(replacement);
      // VirtualProtect needs somewhere to write the old protection, so the variable is reused.
      VirtualProtect(slot, sizeof *slot, protection, &protection);
      return true;
    }
  }
  return false;
}

}  // namespace qvx::test
