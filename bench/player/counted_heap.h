// Counting the blocks the program asks of the library's heap: the
// program's imports of the memory services are pointed at counting forms
// for as long as a CountedHeap lives.
#pragma once

#include <windows.h>

#include "qvx/memory.h"

namespace bench {

// Counting forms of the library's allocating services.
struct HeapCounter {
  static inline long allocations = 0;
  static inline decltype(&AllocMemory) alloc = nullptr;
  static inline decltype(&AllocZeroedMemory) allocZeroed = nullptr;
  static inline decltype(&ReallocMemory) realloc = nullptr;
  static qvx::Bool32 CountedAlloc(std::size_t size, void** block) {
    ++allocations;
    return alloc(size, block);
  }
  static qvx::Bool32 CountedAllocZeroed(std::size_t size, void** block) {
    ++allocations;
    return allocZeroed(size, block);
  }
  static qvx::Bool32 CountedRealloc(std::size_t size, void** block) {
    ++allocations;
    return realloc(size, block);
  }
};

// Points the program's import of `original` at `replacement`; the
// previous address, or null when the program does not import it.
inline void* Redirect(void* original, void* replacement) {
  auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
       ++module) {
    for (auto* slot = reinterpret_cast<void**>(base + module->FirstThunk); *slot; ++slot) {
      if (*slot != original) continue;
      DWORD protection;
      VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
      *slot = replacement;
      VirtualProtect(slot, sizeof *slot, protection, &protection);
      return original;
    }
  }
  return nullptr;
}

class CountedHeap {
 public:
  CountedHeap() {
    HeapCounter::alloc = &AllocMemory;
    HeapCounter::allocZeroed = &AllocZeroedMemory;
    HeapCounter::realloc = &ReallocMemory;
    counting_ = Redirect(reinterpret_cast<void*>(HeapCounter::alloc), reinterpret_cast<void*>(HeapCounter::CountedAlloc)) &&
                Redirect(reinterpret_cast<void*>(HeapCounter::allocZeroed),
                         reinterpret_cast<void*>(HeapCounter::CountedAllocZeroed)) &&
                Redirect(reinterpret_cast<void*>(HeapCounter::realloc), reinterpret_cast<void*>(HeapCounter::CountedRealloc));
  }
  ~CountedHeap() {
    Redirect(reinterpret_cast<void*>(HeapCounter::CountedAlloc), reinterpret_cast<void*>(HeapCounter::alloc));
    Redirect(reinterpret_cast<void*>(HeapCounter::CountedAllocZeroed), reinterpret_cast<void*>(HeapCounter::allocZeroed));
    Redirect(reinterpret_cast<void*>(HeapCounter::CountedRealloc), reinterpret_cast<void*>(HeapCounter::realloc));
  }
  bool counting() const { return counting_; }

 private:
  bool counting_ = false;
};

}  // namespace bench
