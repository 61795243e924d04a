/*
 * Keeps one pointer to the clock in force; nested overrides each save the previous one, so they
 * must end in reverse order.
 */
#include "services/clock.h"

#include <mmsystem.h>

namespace qvx::lib {

const Clock kSystemClock{timeGetTime, Sleep};

namespace {

const Clock* g_clock = &kSystemClock;

}  // namespace

const Clock& LibraryClock() { return *g_clock; }

ScopedClock::ScopedClock(const Clock& clock) : previous_(g_clock) { g_clock = &clock; }

ScopedClock::~ScopedClock() { g_clock = previous_; }

}  // namespace qvx::lib
