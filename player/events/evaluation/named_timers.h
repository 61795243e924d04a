// Named timers: the timer object's actions start them, and every game
// cycle the ones that are due raise the timer kind's condition -6 with
// their name as trigger parameter 1 (and, for a repeating one, the number
// of times it fired before as parameter 2). A late cycle catches up every
// firing it missed. The chain lives in the run header's EventState.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "qvx/run_header.h"

namespace qvx::player {

struct NamedTimer {
  NamedTimer* next;
  std::int32_t repeating;  // 0: fires once
  wchar_t* name;           // owned
  std::uint32_t due;       // ms of frame time
  std::uint32_t interval;  // ms
  std::uint32_t nextDue;   // 0 until it first fires
  std::int32_t remaining;  // firings left; 0 at the start: no end
  std::int32_t index;      // firings so far
  std::int32_t done;
};

// Appends a timer to the chain; null when it cannot be had. Timers are
// only marked done while the chain is walked, so callbacks may add some.
NamedTimer* AddNamedTimer(EventState& state, const wchar_t* name, bool repeating, std::uint32_t due,
                          std::uint32_t interval, std::int32_t count);
// The first timer of that name (compared without regard to case), or null.
NamedTimer* FindNamedTimer(EventState& state, const wchar_t* name);
void RunTimerEvents(RunHeader& header);
void FreeNamedTimers(EventState& state);

}  // namespace qvx::player
