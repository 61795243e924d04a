// The sound lock and the sound timer's busy flag: the two things the main
// thread and the system timer thread share.
//
// Lock order, everywhere: the busy flag first, then the lock. The timer
// callback takes the flag and then the lock; the main thread holds the
// flag (SoundTimer::Hold) before it takes the lock whenever it will change
// what a tick reads, and never waits for the flag while it holds the lock.
// A thread that already holds the flag may hold it again.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>

namespace qvx::lib {

// The library-wide sound lock (re-entrant on one thread).
void EnterSoundLock();
void LeaveSoundLock();

class SoundLock {
 public:
  SoundLock() { EnterSoundLock(); }
  ~SoundLock() { LeaveSoundLock(); }
  SoundLock(const SoundLock&) = delete;
  SoundLock& operator=(const SoundLock&) = delete;
};

// The periodic refill timer of a sound API and the busy flag that keeps its
// ticks away while the main thread changes sounds.
class SoundTimer {
 public:
  SoundTimer();
  ~SoundTimer();
  SoundTimer(const SoundTimer&) = delete;
  SoundTimer& operator=(const SoundTimer&) = delete;

  // Takes the busy flag while the timer runs, waiting only for a tick that
  // is inside its update (ticks that begin while a hold is wanted skip);
  // again on the thread that holds it, it only counts.
  void Hold();
  void Release();
  // Starts the periodic timer calling `callback` with `user` unless it runs;
  // false when it cannot be created. Started while this thread holds the
  // flag, the flag stays taken until the hold ends.
  bool Start(LPTIMECALLBACK callback, DWORD_PTR user);
  // Kills the timer with the flag taken, and leaves the flag taken: a tick
  // still on its way skips.
  void Stop();
  bool Running() const { return running_.load() != 0; }

  // The timer thread's side: runs `update` with the flag taken, or returns
  // at once when it is taken or a hold is wanted. The update may hold again.
  template <typename Update>
  void Tick(Update update) {
    if (busy_.exchange(1) != 0) return;
    if (wanted_.load() == 0) {
      owner_.store(GetCurrentThreadId());
      depth_ = 1;
      ownsFlag_ = false;
      update();
      owner_.store(0);
      depth_ = 0;
    }
    busy_.store(0);
    SetEvent(tickEnded_);
  }

 private:
  std::atomic<long> busy_{0};
  std::atomic<long> running_{0};
  std::atomic<long> wanted_{0};
  std::atomic<DWORD> owner_{0};
  // Touched only by the thread that holds the flag (or, with no timer
  // running, by the one thread that uses sounds).
  std::int32_t depth_ = 0;
  bool ownsFlag_ = false;
  UINT id_ = 0;
  HANDLE tickEnded_;
};

// Holds a timer for a scope; nothing for a null timer.
class TimerHold {
 public:
  explicit TimerHold(SoundTimer* timer) : timer_(timer) {
    if (timer_) timer_->Hold();
  }
  ~TimerHold() {
    if (timer_) timer_->Release();
  }
  TimerHold(const TimerHold&) = delete;
  TimerHold& operator=(const TimerHold&) = delete;

 private:
  SoundTimer* timer_;
};

// The timer held, then the lock: what the main thread takes around changes
// to lists, devices and buffers that a tick reads.
class SoundSection {
 public:
  explicit SoundSection(SoundTimer* timer) : hold_(timer) {}
  SoundSection(const SoundSection&) = delete;
  SoundSection& operator=(const SoundSection&) = delete;

 private:
  TimerHold hold_;
  SoundLock lock_;
};

}  // namespace qvx::lib
