// The library's heap services: the process heap, compacted and retried once
// when an allocation fails.
#include "qvx/memory.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<std::int32_t> g_memoryCounter{0};

template <typename Attempt>
void* WithOneRetry(Attempt attempt) {
  void* block = attempt();
  if (!block) {
    CompactMemory();
    block = attempt();
  }
  return block;
}

void* AllocateFromHeap(std::size_t size, DWORD flags) {
  return WithOneRetry([&] { return HeapAlloc(GetProcessHeap(), flags, size); });
}

}  // namespace

qvx::Bool32 AllocMemory(std::size_t size, void** block) {
  *block = AllocateFromHeap(size, 0);
  return *block != nullptr;
}

qvx::Bool32 AllocZeroedMemory(std::size_t size, void** block) {
  *block = AllocateFromHeap(size, HEAP_ZERO_MEMORY);
  return *block != nullptr;
}

qvx::Bool32 ReallocMemory(std::size_t size, void** block) {
  // HeapReAlloc refuses a null block; resizing nothing is allocating.
  if (!*block) return AllocMemory(size, block);
  void* resized = WithOneRetry([&] { return HeapReAlloc(GetProcessHeap(), 0, *block, size); });
  if (!resized) return 0;
  *block = resized;
  return 1;
}

void FreeMemory(void** block) {
  if (*block) {
    HeapFree(GetProcessHeap(), 0, *block);
    *block = nullptr;
  }
}

std::size_t GetMemorySize(const void* block) {
  if (!block) return 0;
  const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
  // The heap answers all ones for a block it does not know: callers that
  // bound reads by the size must see no room at all.
  return size == static_cast<SIZE_T>(-1) ? 0 : size;
}

int CompactMemory() {
  SetLastError(NO_ERROR);
  if (HeapCompact(GetProcessHeap(), 0) == 0 && GetLastError() != NO_ERROR) return -1;
  return 0;
}

void IncrementMemoryCounter() { ++g_memoryCounter; }

int DecrementMemoryCounter() {
  std::int32_t current = g_memoryCounter.load();
  while (current != 0 && !g_memoryCounter.compare_exchange_weak(current, current - 1)) {
  }
  return CompactMemory();
}
