// Plug-ins that derive from a library class built by g++: g++ stores the
// base's table while the base's inline constructor and destructor run,
// naming it by the table's head, which the library does not export. The
// plug-in keeps that head itself, as a copy of the imported table filled
// when it loads (the offset-to-top and type words stay 0: no RTTI here).
#pragma once

#include <cstddef>

namespace qvx::test {

inline constexpr std::size_t kTableHeadWords = 2;

template <std::size_t N>
void CopyImportedTable(const void* (&head)[N], const void* const* table) {
  for (std::size_t slot = 0; slot + kTableHeadWords < N; ++slot) head[kTableHeadWords + slot] = table[slot];
}

}  // namespace qvx::test
