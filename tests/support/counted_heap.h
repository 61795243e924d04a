// What the program asks of the library's heap, seen at the program's own
// imports of the memory services: while a CountedHeap lives, those imports
// point at forms that count the blocks asked for and note the largest
// size, then pass the call on.
#pragma once

#include <windows.h>

#include <cstddef>

#include "qvx/memory.h"
#include "support/module_tables.h"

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

  // The program's own imports, not the library's.
  static bool Redirect(void* original, void* replacement) {
    return RedirectImport(GetModuleHandleW(nullptr), original, replacement);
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
