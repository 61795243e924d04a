/*
 * The system call moves the display count by one and returns the new value, so each routine
 * repeats it until the returned count reaches its goal, then stores that count in the run header's
 * state.
 */
#include "runner/cycle/cursor_display.h"

#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

void Keep(RunHeader& header, int count) { header.state->cursorDisplayCount = static_cast<std::int16_t>(count); }

}  // namespace

void ForceCursorVisible(RunHeader& header) {
  const Platform& system = SystemCalls();
  int count = system.showCursor(TRUE);
  while (count < 0) count = system.showCursor(TRUE);
  Keep(header, count);
}

void ForceCursorHidden(RunHeader& header) {
  const Platform& system = SystemCalls();
  int count = system.showCursor(FALSE);
  while (count >= 0) count = system.showCursor(FALSE);
  Keep(header, count);
}

std::int32_t SetCursorDisplayCount(RunHeader& header, std::int32_t n) {
  const Platform& system = SystemCalls();
  // The first call follows only the sign of n. From a count of 2 with n = 0 it gives 3, and three
  // hides then bring it to 0.
  int count = system.showCursor(n >= 0);
  while (count > n) count = system.showCursor(FALSE);
  while (count < n) count = system.showCursor(TRUE);
  Keep(header, count);
  return count;
}

}  // namespace qvx::player
