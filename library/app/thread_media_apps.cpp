/*
 * Keeps one HandleList per thread behind a single process-wide TLS slot, whose index lives in an
 * atomic. Registering creates the slot and then the thread's list on demand. Removing the last
 * application frees the list again, so a thread with no applications holds no block. A thread
 * reaches only its own list, so the lists need no lock; g_slotLock guards just the allocation and
 * release of the slot.
 */
#include "app/thread_media_apps.h"

#include <atomic>

#include "qvx/memory.h"
#include "services/exclusive_lock.h"

namespace qvx::lib {

namespace {

std::atomic<DWORD> g_slot{TLS_OUT_OF_INDEXES};
// Two threads making their first application at once allocate one slot.
SRWLOCK g_slotLock = SRWLOCK_INIT;

// The first load avoids the lock once the slot exists. The second, under the lock, catches a slot
// that another thread allocated while this one waited.
DWORD EnsureSlot() {
  DWORD slot = g_slot.load();
  if (slot != TLS_OUT_OF_INDEXES) return slot;
  ExclusiveLock hold(g_slotLock);
  slot = g_slot.load();
  if (slot == TLS_OUT_OF_INDEXES) {
    slot = TlsAlloc();
    // A failed TlsAlloc returns TLS_OUT_OF_INDEXES, the same value that marks the slot as
    // unallocated, so the next call tries again.
    g_slot = slot;
  }
  return slot;
}

// The TLS value is cleared as well, or GetThreadMediaAppList would hand out the freed block.
void FreeList(DWORD slot, HandleList* list) {
  HandleList_Free(list);
  FreeBlock(list);
  TlsSetValue(slot, nullptr);
}

}  // namespace

HandleList* GetThreadMediaAppList() {
  const DWORD slot = g_slot.load();
  if (slot == TLS_OUT_OF_INDEXES) return nullptr;
  return static_cast<HandleList*>(TlsGetValue(slot));
}

bool RegisterMediaApp(MediaApp* app) {
  const DWORD slot = EnsureSlot();
  if (slot == TLS_OUT_OF_INDEXES) return false;
  auto* list = static_cast<HandleList*>(TlsGetValue(slot));
  const bool made = list == nullptr;
  if (made) {
    if (!AllocateBlock(1, list)) return false;
    HandleList_Init(list);
    if (!TlsSetValue(slot, list)) {
      FreeBlock(list);
      return false;
    }
  }
  if (HandleList_Append(list, reinterpret_cast<Word>(app))) return true;
  // Only a list made by this call is dropped; one that was there before still holds the thread's
  // other applications.
  if (made) FreeList(slot, list);
  return false;
}

void UnregisterMediaApp(MediaApp* app) {
  HandleList* list = GetThreadMediaAppList();
  if (!list) return;
  const std::int32_t handle = HandleList_Find(list, reinterpret_cast<Word>(app));
  // Handle 0 means the application is not in this thread's list, and nothing is removed.
  if (handle) HandleList_Remove(list, handle);
  if (list->first == 0) FreeList(g_slot.load(), list);
}

void FreeThreadMediaAppList() {
  if (HandleList* list = GetThreadMediaAppList()) FreeList(g_slot.load(), list);
}

void FreeMediaAppSlot() {
  ExclusiveLock hold(g_slotLock);
  // Taking the index and resetting it in one step leaves later calls seeing no slot. TlsFree
  // releases only the index, so each thread's list must go through FreeThreadMediaAppList first.
  const DWORD slot = g_slot.exchange(TLS_OUT_OF_INDEXES);
  if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
}

DWORD MediaAppSlot() { return g_slot.load(); }

}  // namespace qvx::lib
