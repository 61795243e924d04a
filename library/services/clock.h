// The library's clock: milliseconds of system time and sleeping. Product
// code reads the real one; tests put a clock of their own in place for a
// while, so that waits paced by time are exact.
#pragma once

#include <windows.h>

namespace qvx::lib {

struct Clock {
  DWORD(WINAPI* now)();
  void(WINAPI* sleep)(DWORD milliseconds);
};

// timeGetTime and Sleep.
extern const Clock kSystemClock;

// The clock in force.
const Clock& LibraryClock();

// Puts another clock in force until it goes out of scope.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

}  // namespace qvx::lib
