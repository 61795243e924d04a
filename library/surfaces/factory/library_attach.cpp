/*
 * Keeps a per-thread attach count and, from it, decides when process-wide state is set up and torn
 * down. An attach from a listed thread only raises its count; one from an unlisted thread also
 * reads the processor, sets the feature word and vector level and captures the palette, and the
 * first of these builds the prototypes. Detach undoes this in steps: the entry goes when its count
 * reaches 0, and the prototypes go when the thread total does.
 */
#include "surfaces/factory/library_attach.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "qvx/surface_library.h"
#include "palettes/shared_palette.h"
#include "surfaces/factory/surface_prototypes.h"
#include "services/exclusive_lock.h"

namespace qvx::lib {

namespace {

struct ThreadAttach {
  DWORD threadId;
  std::int32_t count;
};

using qvx::lib::ExclusiveLock;

// The attach list and the count of threads in it change only under g_lock.
SRWLOCK g_lock = SRWLOCK_INIT;
std::vector<ThreadAttach> g_threads;
std::int32_t g_attachedThreads = 0;

std::atomic<ProcessorReportReader> g_reportReader{&ReadProcessorReport};
std::atomic<bool> g_windowsNT{false};

// Call with g_lock held; the iterator is good only until the list changes.
std::vector<ThreadAttach>::iterator FindCallingThread() {
  const DWORD id = GetCurrentThreadId();
  return std::find_if(g_threads.begin(), g_threads.end(), [id](const ThreadAttach& t) { return t.threadId == id; });
}

bool PlatformIsNT() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

// Null stands for the default reader, so attach can call the stored pointer without testing it.
ProcessorReportReader SetProcessorReportReader(ProcessorReportReader reader) {
  return g_reportReader.exchange(reader ? reader : &ReadProcessorReport);
}

bool RunsOnWindowsNT() { return g_windowsNT.load(); }

std::int32_t AttachedThreadCount() {
  ExclusiveLock hold(g_lock);
  return g_attachedThreads;
}

std::int32_t CallingThreadAttachCount() {
  ExclusiveLock hold(g_lock);
  const auto entry = FindCallingThread();
  return entry == g_threads.end() ? 0 : entry->count;
}

}  // namespace qvx::lib

void AttachSurfaceLibrary() {
  namespace lib = qvx::lib;
  lib::ExclusiveLock hold(lib::g_lock);
  const auto entry = lib::FindCallingThread();
  if (entry != lib::g_threads.end()) {
    ++entry->count;
    return;
  }
  try {
    lib::g_threads.push_back(lib::ThreadAttach{GetCurrentThreadId(), 1});
  } catch (const std::bad_alloc&) {
    // The thread goes unlisted; the rest of the attach still runs.
  }
  if (lib::PlatformIsNT()) lib::g_windowsNT = true;
  const lib::ProcessorReport report = lib::g_reportReader.load()();
  lib::SetProcessorFeatureWord(lib::FeatureWordOf(report));
  qvx::pixel::SelectVectorLevel(lib::VectorLevelOf(report));
  CaptureSystemPalette();
  // Tests the value before the increment, so only the step from 0 to 1 builds; the lock makes
  // other attaching threads wait until the prototypes exist.
  if (lib::g_attachedThreads++ == 0) lib::BuildDefaultPrototypes();
}

void DetachSurfaceLibraryThread() {
  namespace lib = qvx::lib;
  {
    lib::ExclusiveLock hold(lib::g_lock);
    const auto entry = lib::FindCallingThread();
    if (entry == lib::g_threads.end()) return;
    if (entry->count > 0) --entry->count;
    // A thread that attached twice goes from 2 to 1 here and stays listed; its next detach goes
    // on.
    if (entry->count > 0) return;
    lib::g_threads.erase(entry);
    // Erasing keeps the vector's buffer; the swap with an empty one frees it.
    if (lib::g_threads.empty()) std::vector<lib::ThreadAttach>().swap(lib::g_threads);
    if (lib::g_attachedThreads > 0 && --lib::g_attachedThreads == 0) lib::ReleaseAllPrototypes();
  }
  // Reached only when the thread's entry was removed, and after g_lock is released.
  DetachPaletteThread();
}
