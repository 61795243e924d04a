/*
 * Routes SystemMilliseconds through one atomic function pointer that starts as timeGetTime and is
 * never null, so reads can call it without a check.
 */
#include "services/system_clock.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace qvx::lib {

namespace {

std::uint32_t SystemTime() { return timeGetTime(); }

std::atomic<MillisecondClock> g_clock{SystemTime};

}  // namespace

std::uint32_t SystemMilliseconds() { return g_clock.load(std::memory_order_relaxed)(); }

void SetMillisecondClock(MillisecondClock clock) { g_clock.store(clock ? clock : SystemTime, std::memory_order_relaxed); }

}  // namespace qvx::lib
