/*
 * Serves the library's clock calls, which carry no context, from the one FakeClock that g_clock
 * names, so only one may live at a time.
 */
#include "support/fake_clock.h"

namespace qvx::test {

namespace {

FakeClock* g_clock = nullptr;

DWORD WINAPI Now() { return g_clock->now; }

void WINAPI Sleep(DWORD milliseconds) {
  g_clock->sleeps.push_back(milliseconds);
  g_clock->now += milliseconds;
}

}  // namespace

FakeClock::FakeClock() : clock_{Now, Sleep}, scope_(clock_) { g_clock = this; }

FakeClock::~FakeClock() { g_clock = nullptr; }

}  // namespace qvx::test
