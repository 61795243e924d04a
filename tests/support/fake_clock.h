// The library's clock for tests: time moves only when told to or when the
// library sleeps, and every sleep is recorded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "services/clock.h"

namespace qvx::test {

class FakeClock {
 public:
  FakeClock();
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  DWORD now = 1000;
  std::vector<DWORD> sleeps;

 private:
  lib::Clock clock_;
  lib::ScopedClock scope_;
};

}  // namespace qvx::test
