/*
 * Keeps, per object, a zero-terminated list of values taken from the scratch pool on first use. A
 * new value goes into the current list, and the previous list then decides whether it counts as
 * new.
 */
#include "events/selection/handled_lists.h"

#include <algorithm>

#include "events/selection/scratch_pool.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// A list holds at most this many values before its end.
constexpr std::int32_t kMostHandledValues = kHandledListSlots - 1;

// The number of values before the zero that ends the list.
std::int32_t LengthOf(const std::uint32_t* list) {
  std::int32_t length = 0;
  while (length < kMostHandledValues && list[length] != 0) ++length;
  return length;
}

bool Holds(const std::uint32_t* list, std::int32_t length, std::uint32_t value) {
  return std::find(list, list + length, value) != list + length;
}

}  // namespace

std::int32_t AddToHandledList(RunHeader& header, std::uint32_t value, ObjectHeader& object) {
  if (!object.currentHandled) {
    auto* list = reinterpret_cast<std::uint32_t*>(TakeScratch(*header.state, kHandledListSlots * sizeof(std::uint32_t)));
    if (!list) return 0;
    // Scratch memory arrives uncleared, so this zero makes the list empty before LengthOf scans
    // it.
    list[0] = 0;
    object.currentHandled = list;
  }
  std::uint32_t* current = object.currentHandled;
  const std::int32_t length = LengthOf(current);
  if (Holds(current, length, value) || length >= kMostHandledValues) return 0;
  // Stored before the previous list is consulted, so a value met in cycles 1, 2 and 3 returns 1
  // only in cycle 1.
  current[length] = value;
  current[length + 1] = 0;
  const std::uint32_t* previous = object.previousHandled;
  return previous && Holds(previous, LengthOf(previous), value) ? 0 : 1;
}

}  // namespace qvx::player
