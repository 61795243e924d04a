/*
 * Keeps a singly linked chain of named timers and turns the due ones into timer-kind conditions.
 * New timers go to the tail, so those due in the same cycle fire in the order they were added.
 * RunTimerEvents first walks the chain to raise events, and unlinks and frees finished timers in a
 * second pass.
 */
#include "events/evaluation/named_timers.h"

#include <cwchar>
#include <new>

#include "events/evaluation/event_evaluation.h"
#include "events/records/event_layout.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

inline constexpr std::int16_t kConditionNamedTimer = -6;

void Fire(RunHeader& header, NamedTimer& timer) {
  EventState& state = header.state->events;
  // The parameter is the timer's own name buffer, not a copy, so the timer has to stay allocated
  // while the condition is evaluated.
  state.triggerParameters[0] = reinterpret_cast<Word>(timer.name);
  state.triggerParameters[1] = timer.index;
  RaiseSystemEvent(header, EventCode(kConditionNamedTimer, kTimerObjectKind));
}

void FreeTimer(NamedTimer* timer) {
  delete[] timer->name;
  delete timer;
}

}  // namespace

NamedTimer* AddNamedTimer(EventState& state, const wchar_t* name, bool repeating, std::uint32_t due,
                          std::uint32_t interval, std::int32_t count) {
  auto* timer = new (std::nothrow) NamedTimer{};
  const std::size_t length = name ? std::wcslen(name) : 0;
  wchar_t* copy = timer ? new (std::nothrow) wchar_t[length + 1] : nullptr;
  // One test covers both allocations: when the timer itself failed, `copy` is null too and the
  // delete does nothing.
  if (!copy) {
    delete timer;
    return nullptr;
  }
  if (length) std::wmemcpy(copy, name, length);
  copy[length] = 0;
  timer->repeating = repeating;
  timer->name = copy;
  timer->due = due;
  timer->interval = interval;
  timer->remaining = count;
  NamedTimer** link = &state.timers;
  while (*link) link = &(*link)->next;
  *link = timer;
  return timer;
}

NamedTimer* FindNamedTimer(EventState& state, const wchar_t* name) {
  for (NamedTimer* timer = state.timers; timer; timer = timer->next) {
    // A null name finds nothing, although AddNamedTimer stores a null name as an empty one.
    if (name && _wcsicmp(timer->name, name) == 0) return timer;
  }
  return nullptr;
}

void RunTimerEvents(RunHeader& header) {
  EventState& state = header.state->events;
  const std::uint32_t t = header.state->lastCycleTime;
  for (NamedTimer* timer = state.timers; timer; timer = timer->next) {
    if (timer->done || t < timer->due) continue;
    if (!timer->repeating) {
      timer->index = 0;
      Fire(header, *timer);
      timer->done = 1;
      continue;
    }
    // The schedule starts at the first cycle that reaches `due`, not at `due` itself. With due
    // 1000, interval 50 and a cycle at 1010, it fires and nextDue becomes 1060; a next cycle at
    // 1170 fires for 1060, 1110 and 1160 and leaves 1210.
    if (timer->nextDue == 0) timer->nextDue = t;
    while (!timer->done && t >= timer->nextDue) {
      Fire(header, *timer);
      ++timer->index;
      // A count of 3 ends the timer after its third firing; a count of 0 drops to -1 and moves
      // away from the test, so it keeps firing.
      if (--timer->remaining == 0) {
        timer->done = 1;
        break;
      }
      // Without an interval the timer fires once per cycle, not forever.
      timer->nextDue = timer->interval ? timer->nextDue + timer->interval : t + 1;
    }
  }
  NamedTimer** link = &state.timers;
  // `link` stays put after a removal because it already leads to the successor.
  while (NamedTimer* timer = *link) {
    if (timer->done) {
      *link = timer->next;
      FreeTimer(timer);
    } else {
      link = &timer->next;
    }
  }
}

void FreeNamedTimers(EventState& state) {
  while (NamedTimer* timer = state.timers) {
    state.timers = timer->next;
    FreeTimer(timer);
  }
}

}  // namespace qvx::player
