// The library's exports as another module finds them: by ordinal, in the
// loaded QVXS2.dll.
#pragma once

#include <windows.h>

namespace qvx::test {

inline void* Export(int ordinal) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"QVXS2.dll"), MAKEINTRESOURCEA(ordinal)));
}

// An exported virtual table: slot 0 on.
inline void* const* Table(int ordinal) { return static_cast<void* const*>(Export(ordinal)); }

}  // namespace qvx::test
