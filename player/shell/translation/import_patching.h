// Redirecting a module's imports: the entries of its import address table
// that name a function are replaced by other routines, the addresses they
// held kept. The walk follows the loaded image of the process's own format
// (PE32 on i686, PE32+ on x86_64).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

struct ImportReplacement {
  const char* function;
  const void* replacement;  // null: the function is left as it is
};

// For each named import of `library` (compared without regard to case)
// that matches a function of the table (its first letter exactly, the rest
// without regard to case; the first match with a replacement counts):
// the address the entry held goes to saved[index], the replacement takes
// its place, and `patched` goes up. Imports by ordinal are left alone.
// Bad arguments set the last error to ERROR_INVALID_PARAMETER; 0 also when
// the module imports nothing from the library; 1 otherwise.
Bool32 PatchImports(HMODULE module, const char* library, std::uint32_t count, const ImportReplacement* table,
                    void** saved, std::uint32_t* patched);

// Redirects the 13 resource functions of the current translator's module
// in `slot` to that slot's entries, once; nothing for slots from 60 on.
void PatchModuleImports(std::int32_t slot);

}  // namespace qvx::player
