// What the program asks of the library's heap, seen at the program's own
// imports of the memory services: while a CountedHeap lives, those imports
// point at forms that count the blocks asked for and note the largest
// size, then pass the call on.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/memory.h"

namespace qvx::test {

class CountedHeap {
 public:
  CountedHeap() {
    alloc_ = &AllocMemory;
    allocZeroed_ = &AllocZeroedMemory;
    realloc_ = &ReallocMemory;
    Reset();
    counting_ = Redirect(Address(alloc_), Address(&CountedAlloc)) &&
                Redirect(Address(allocZeroed_), Address(&CountedAllocZeroed)) &&
                Redirect(Address(realloc_), Address(&CountedRealloc));
  }
  ~CountedHeap() {
    Redirect(Address(&CountedAlloc), Address(alloc_));
    Redirect(Address(&CountedAllocZeroed), Address(allocZeroed_));
    Redirect(Address(&CountedRealloc), Address(realloc_));
  }
  CountedHeap(const CountedHeap&) = delete;
  CountedHeap& operator=(const CountedHeap&) = delete;

  // False when the program does not import the services (nothing counts).
  bool counting() const { return counting_; }
  static long allocations() { return allocations_; }
  static std::size_t largest() { return largest_; }
  static void Reset() {
    allocations_ = 0;
    largest_ = 0;
  }

 private:
  template <typename Function>
  static void* Address(Function function) {
    return reinterpret_cast<void*>(function);
  }

  // Points the program's import of `original` at `replacement`; false when
  // the program does not import it.
  static bool Redirect(void* original, void* replacement) {
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name; ++module) {
      for (auto* slot = reinterpret_cast<void**>(base + module->FirstThunk); *slot; ++slot) {
        if (*slot != original) continue;
        DWORD protection;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
        *slot = replacement;
        VirtualProtect(slot, sizeof *slot, protection, &protection);
        return true;
      }
    }
    return false;
  }

  static void Note(std::size_t size) {
    ++allocations_;
    if (size > largest_) largest_ = size;
  }
  static Bool32 CountedAlloc(std::size_t size, void** block) {
    Note(size);
    return alloc_(size, block);
  }
  static Bool32 CountedAllocZeroed(std::size_t size, void** block) {
    Note(size);
    return allocZeroed_(size, block);
  }
  static Bool32 CountedRealloc(std::size_t size, void** block) {
    Note(size);
    return realloc_(size, block);
  }

  static inline decltype(&AllocMemory) alloc_ = nullptr;
  static inline decltype(&AllocZeroedMemory) allocZeroed_ = nullptr;
  static inline decltype(&ReallocMemory) realloc_ = nullptr;
  static inline long allocations_ = 0;
  static inline std::size_t largest_ = 0;
  bool counting_ = false;
};

}  // namespace qvx::test
