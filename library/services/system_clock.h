// The library's clock: milliseconds of system time as timeGetTime reads
// them. Timed caches read it here, so that tests can run their timings
// against a clock of their own.
#pragma once

#include <cstdint>

namespace qvx::lib {

using MillisecondClock = std::uint32_t (*)();

// Milliseconds since the system started, wrapping after 49.7 days.
std::uint32_t SystemMilliseconds();
// Replaces the clock; null restores timeGetTime.
void SetMillisecondClock(MillisecondClock clock);

}  // namespace qvx::lib
