// Scoped exclusive hold of a slim reader/writer lock, for the few lists that
// threads other than the main one touch (thread attach, palette lists).
#pragma once

#include <windows.h>

namespace qvx::lib {

class ExclusiveLock {
 public:
  explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  SRWLOCK& lock_;
};

}  // namespace qvx::lib
