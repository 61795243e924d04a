// Leak checks of code that allocates from the library's heap.
#pragma once

#include <windows.h>

namespace qvx::test {

// Busy blocks of the process heap, where the library and the program allocate.
inline int BusyHeapBlocks() {
  int busy = 0;
  HANDLE heap = GetProcessHeap();
  HeapLock(heap);
  PROCESS_HEAP_ENTRY entry{};
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
  }
  HeapUnlock(heap);
  return busy;
}

}  // namespace qvx::test
