// The per-thread lists of SharedPalettes. Every thread that attaches the
// library registers here and gets its own palettes; a palette is shared only
// among the surfaces of one thread.
//
// The array of thread records is reallocated when a thread registers or
// leaves, which happens on the sound timer's and other threads while the
// main thread draws, so every access to it holds one lock. Nearest-colour
// lookups never touch it.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "qvx/memory.h"
#include "palettes/default_palettes.h"
#include "palettes/palette_records.h"
#include "services/exclusive_lock.h"

namespace {

constexpr std::int32_t kPaletteGrowth = 8;

struct ThreadPalettes {
  DWORD processId;
  DWORD threadId;
  std::int32_t paletteCount;
  std::int32_t paletteCapacity;
  SharedPalette** palettes;
  std::int32_t registrationCount;
};

using qvx::lib::ExclusiveLock;

// Everything below is touched only with g_lock held.
SRWLOCK g_lock = SRWLOCK_INIT;
ThreadPalettes* g_threads = nullptr;
std::int32_t g_threadCount = 0;

ThreadPalettes* FindThread(DWORD processId, DWORD threadId) {
  for (std::int32_t i = 0; i < g_threadCount; ++i) {
    if (g_threads[i].processId == processId && g_threads[i].threadId == threadId) return &g_threads[i];
  }
  return nullptr;
}

ThreadPalettes* CallingThread() { return FindThread(GetCurrentProcessId(), GetCurrentThreadId()); }

ThreadPalettes* RegisterCallingThread() {
  if (ThreadPalettes* existing = CallingThread()) {
    ++existing->registrationCount;
    return existing;
  }
  if (!qvx::ReallocateBlock(static_cast<std::size_t>(g_threadCount) + 1, g_threads)) return nullptr;
  ThreadPalettes& record = g_threads[g_threadCount++];
  record = ThreadPalettes{GetCurrentProcessId(), GetCurrentThreadId(), 0, 0, nullptr, 1};
  return &record;
}

void FreeThreadPalettes(ThreadPalettes& record) {
  for (std::int32_t i = 0; i < record.paletteCount; ++i) qvx::lib::FreeSharedPalette(record.palettes[i]);
  qvx::FreeBlock(record.palettes);
  record.paletteCount = 0;
  record.paletteCapacity = 0;
}

void RemoveThread(ThreadPalettes* record) {
  FreeThreadPalettes(*record);
  const std::int32_t index = static_cast<std::int32_t>(record - g_threads);
  std::memmove(g_threads + index, g_threads + index + 1,
               static_cast<std::size_t>(g_threadCount - index - 1) * sizeof(ThreadPalettes));
  if (--g_threadCount == 0) qvx::FreeBlock(g_threads);
}

SharedPalette* FindEqual(const ThreadPalettes& record, const PALETTEENTRY* entries) {
  for (std::int32_t i = 0; i < record.paletteCount; ++i) {
    if (qvx::lib::SamePaletteColors(record.palettes[i]->entries, entries)) return record.palettes[i];
  }
  return nullptr;
}

bool Append(ThreadPalettes& record, SharedPalette* palette) {
  if (!record.palettes) {
    if (!qvx::AllocateBlock(kPaletteGrowth, record.palettes)) return false;
    record.paletteCapacity = kPaletteGrowth;
  } else if (record.paletteCount + 1 >= record.paletteCapacity) {
    const std::int32_t capacity = record.paletteCapacity + kPaletteGrowth;
    if (!qvx::ReallocateBlock(static_cast<std::size_t>(capacity), record.palettes)) return false;
    record.paletteCapacity = capacity;
  }
  record.palettes[record.paletteCount++] = palette;
  return true;
}

bool Remove(ThreadPalettes& record, SharedPalette* palette) {
  for (std::int32_t i = 0; i < record.paletteCount; ++i) {
    if (record.palettes[i] != palette) continue;
    std::memmove(record.palettes + i, record.palettes + i + 1,
                 static_cast<std::size_t>(record.paletteCount - i - 1) * sizeof(SharedPalette*));
    --record.paletteCount;
    return true;
  }
  return false;
}

// The equality rule already treats (0,0,0) and (8,0,0) as one colour, so the
// caller's colours find the same record as their normalised copy would.
SharedPalette* AcquireFor(ThreadPalettes* record, const LOGPALETTE& palette) {
  if (!record) return nullptr;
  if (SharedPalette* equal = FindEqual(*record, palette.palPalEntry)) return AddSharedPaletteReference(equal);
  SharedPalette* created = qvx::lib::NewSharedPalette(palette);
  if (!created) return nullptr;
  if (!Append(*record, created)) {
    qvx::lib::FreeSharedPalette(created);
    return nullptr;
  }
  return created;
}

void CaptureScreenStaticColors() {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  const std::uint32_t colors = qvx::lib::PaletteScreenColorCount(
      GetDeviceCaps(screen, RASTERCAPS), GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, PLANES));
  if (colors == 16 || colors == 256) {
    PALETTEENTRY system[256]{};
    if (GetSystemPaletteEntries(screen, 0, colors, system) == colors) {
      qvx::lib::AdoptSystemPaletteEntries(colors, system);
    }
  }
  ReleaseDC(nullptr, screen);
}

}  // namespace

SharedPalette* AcquireSharedPalette(const LOGPALETTE* palette) {
  if (!palette) return nullptr;
  // Callers outside the library may pass fewer entries than the 256 of every
  // shared palette: nothing past their count is read, the rest is black.
  qvx::lib::LogPaletteOf<256> padded{qvx::lib::kPaletteVersion, 256, {}};
  std::copy_n(palette->palPalEntry, std::min<std::size_t>(palette->palNumEntries, 256), padded.entries);
  ExclusiveLock hold(g_lock);
  return AcquireFor(CallingThread(), *padded.AsLogPalette());
}

void ReleaseSharedPalette(SharedPalette* palette) {
  if (!palette) return;
  // The last reference goes under the lock, so that no list search can take
  // the palette again between its count reaching 0 and its removal.
  ExclusiveLock hold(g_lock);
  if (std::atomic_ref<std::int32_t>(palette->referenceCount).fetch_sub(1) != 1) return;
  ThreadPalettes* record = CallingThread();
  // Only the owning thread frees a palette. Released elsewhere, it stays in
  // its owner's list (unused) until the owner takes it again or leaves.
  if (!record || !Remove(*record, palette)) return;
  qvx::lib::FreeSharedPalette(palette);
}

SharedPalette* GetThreadScreenPalette() {
  ExclusiveLock hold(g_lock);
  ThreadPalettes* record = CallingThread();
  if (!record || record->paletteCount == 0) return nullptr;
  return AddSharedPaletteReference(record->palettes[0]);
}

SharedPalette* CaptureSystemPalette() {
  ExclusiveLock hold(g_lock);
  CaptureScreenStaticColors();
  return AcquireFor(RegisterCallingThread(), *qvx::lib::DefaultPalette256().AsLogPalette());
}

void DetachPaletteThread() {
  ExclusiveLock hold(g_lock);
  ThreadPalettes* record = CallingThread();
  if (!record) return;
  if (--record->registrationCount > 0) return;
  RemoveThread(record);
}

namespace qvx::lib {

void FreeAllSharedPalettes() {
  ExclusiveLock hold(g_lock);
  for (std::int32_t i = 0; i < g_threadCount; ++i) FreeThreadPalettes(g_threads[i]);
  FreeBlock(g_threads);
  g_threadCount = 0;
}

std::int32_t ThreadPaletteCount() {
  ExclusiveLock hold(g_lock);
  const ThreadPalettes* record = CallingThread();
  return record ? record->paletteCount : -1;
}

}  // namespace qvx::lib
