/*
 * Provides one critical section for all sound work and a periodic multimedia timer whose ticks an
 * atomic flag can keep away. Holds nest by owner thread and depth, and ownsFlag_ records whether
 * the outermost Release has to clear the flag. Start and Stop adjust that record when the timer's
 * state changes in the middle of a hold.
 */
#include "sound/sound_lock.h"

#include "sound/sound_system.h"

namespace qvx::lib {

namespace {

// Period and resolution of the refill timer, in milliseconds.
constexpr UINT kTickPeriod = 50;
constexpr UINT kTickResolution = 10;
// How long a hold sleeps before it looks at the flag again; a tick that
// ends wakes it at once.
constexpr DWORD kHoldWaitSlice = 20;

struct Lock {
  CRITICAL_SECTION section;
  Lock() { InitializeCriticalSection(&section); }
  ~Lock() { DeleteCriticalSection(&section); }
};

CRITICAL_SECTION& TheLock() {
  static Lock lock;
  return lock.section;
}

}  // namespace

void EnterSoundLock() { EnterCriticalSection(&TheLock()); }

void LeaveSoundLock() { LeaveCriticalSection(&TheLock()); }

SoundTimer::SoundTimer() : tickEnded_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

SoundTimer::~SoundTimer() {
  Stop();
  if (tickEnded_) CloseHandle(tickEnded_);
}

void SoundTimer::Hold() {
  const DWORD self = GetCurrentThreadId();
  if (owner_.load() == self) {
    ++depth_;
    return;
  }
  if (running_.load()) {
    // Announced before the exchange so that a tick starting now skips its update; otherwise a run
    // of ticks could keep this thread waiting.
    wanted_.fetch_add(1);
    while (busy_.exchange(1) != 0) WaitForSingleObject(tickEnded_, kHoldWaitSlice);
    wanted_.fetch_sub(1);
    ownsFlag_ = true;
  } else {
    ownsFlag_ = false;
  }
  owner_.store(self);
  depth_ = 1;
}

void SoundTimer::Release() {
  if (owner_.load() != GetCurrentThreadId() || --depth_ > 0) return;
  owner_.store(0);
  if (ownsFlag_) {
    ownsFlag_ = false;
    busy_.store(0);
  }
}

bool SoundTimer::Start(LPTIMECALLBACK callback, DWORD_PTR user) {
  if (running_.load()) return true;
  const bool held = owner_.load() == GetCurrentThreadId();
  busy_.store(held ? 1 : 0);
  // A hold taken before the timer ran did not own the flag; without this its Release would leave
  // busy_ at 1 and the ticks would go on skipping.
  if (held) ownsFlag_ = true;
  id_ = SoundSystem().timeSetEvent(kTickPeriod, kTickResolution, callback, user,
                                   TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
  running_.store(id_ != 0 ? 1 : 0);
  return id_ != 0;
}

void SoundTimer::Stop() {
  if (!running_.load()) return;
  Hold();
  SoundSystem().timeKillEvent(id_);
  id_ = 0;
  running_.store(0);
  // Makes the Release below leave busy_ at 1, which turns late ticks away until Start sets the
  // flag anew.
  ownsFlag_ = false;
  Release();
}

}  // namespace qvx::lib
