// The library's heap: every allocation that fails compacts the process heap
// and tries once more. The runtime program allocates through it too, so a
// block may be freed on either side.
#pragma once

#include <cstddef>

#include "qvx/abi.h"

QVXS2_API qvx::Bool32 AllocMemory(std::size_t size, void** block);
QVXS2_API qvx::Bool32 AllocZeroedMemory(std::size_t size, void** block);
// On failure the old block stays where it was.
QVXS2_API qvx::Bool32 ReallocMemory(std::size_t size, void** block);
QVXS2_API void FreeMemory(void** block);
QVXS2_API std::size_t GetMemorySize(const void* block);
QVXS2_API int CompactMemory();
QVXS2_API void IncrementMemoryCounter();
QVXS2_API int DecrementMemoryCounter();

namespace qvx {

// Typed forms for code inside the deliverables.
template <typename T>
inline bool AllocateBlock(std::size_t count, T*& out, bool zeroed = true) {
  void* block = nullptr;
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
    out = nullptr;
    return false;
  }
  const qvx::Bool32 ok = zeroed ? AllocZeroedMemory(count * sizeof(T), &block)
                                : AllocMemory(count * sizeof(T), &block);
  out = static_cast<T*>(block);
  return ok != 0;
}

template <typename T>
inline bool ReallocateBlock(std::size_t count, T*& inout) {
  if (count > static_cast<std::size_t>(-1) / sizeof(T)) return false;
  void* block = inout;
  if (!ReallocMemory(count * sizeof(T), &block)) return false;
  inout = static_cast<T*>(block);
  return true;
}

template <typename T>
inline void FreeBlock(T*& block) {
  void* p = const_cast<void*>(static_cast<const void*>(block));
  FreeMemory(&p);
  block = nullptr;
}

}  // namespace qvx
