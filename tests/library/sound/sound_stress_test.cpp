// The refill timer against the main thread: with the real timer ticking
// every millisecond, sounds are created, played, moved, stopped and
// released, managers come and go and the device is dropped, each while a
// tick is held up inside a buffer's Lock. Taking the sound lock before the
// busy flag anywhere on the main thread deadlocks this at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "library/sound/sound_fixture.h"

namespace {

using qvx::test::TestSound;

constexpr int kIterations = 1200;
// Far beyond a loaded machine's run, inside the test runner's own limit.
constexpr DWORD kHangLimitMs = 100000;

double Microseconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

struct Scenario {
  std::atomic<int> inside{0};
  std::atomic<long> ticksHeldUp{0};
  DWORD mainThread = 0;
  int collisions = 0;
  int misses = 0;

  // Every buffer holds a tick inside Lock for a while; the main thread's
  // Locks pass.
  void HoldUpTicks(qvx::test::FakeSoundSystem& system) {
    system.autoAdvance = 300;
    system.insideLock = [this] {
      if (GetCurrentThreadId() == mainThread) return;
      inside.store(1);
      ++ticksHeldUp;
      const double until = Microseconds() + 100;
      while (Microseconds() < until) YieldProcessor();
      inside.store(0);
    };
  }

  // Waits (a little) for a tick to be inside a Lock: the operation that
  // follows meets it there.
  void MeetATick() {
    const double until = Microseconds() + 5000;
    while (!inside.load() && Microseconds() < until) YieldProcessor();
    if (inside.load()) {
      ++collisions;
    } else {
      ++misses;
    }
  }

  static CSound* Start(CSoundManager* manager, std::uint32_t bytes) {
    return qvx::test::PlayEndlessly(manager, TestSound::Counting(bytes));
  }

  void Run() {
    mainThread = GetCurrentThreadId();
    qvx::test::FakeSoundSystem system;
    system.UseRealTimer(1);
    HoldUpTicks(system);
    CSoundFilterMgr filters;
    filters.InitializeW(L"", 3);
    qvx::test::AddMemorySoundFilter(filters);
    CSoundManager* manager = NewSoundManager(GetDesktopWindow());
    manager->Register(nullptr);
    CSound* keeper = Start(manager, 60000);

    for (int i = 0; i < kIterations; ++i) {
      // Each operation in turn meets a tick; the others run as they come.
      const int meeting = i % 4;
      if (meeting == 0) MeetATick();
      CSound* sound = Start(manager, 20000 + 37 * i);
      if (meeting == 1) MeetATick();
      if (sound) sound->SetPositionMs(static_cast<std::uint32_t>(i % 700));
      if (meeting == 2) MeetATick();
      if (sound) sound->Stop(i % 2, 1);
      if (meeting == 3) MeetATick();
      if (sound) sound->Release();
      if (i % 25 == 0) {
        // A manager of its own, closed and destroyed while ticks run.
        MeetATick();
        CSoundManager* other = NewSoundManager(GetDesktopWindow());
        other->Register(nullptr);
        Start(other, 30000);
        MeetATick();
        other->ReleaseObject();
      }
      if (i % 100 == 99) {
        MeetATick();
        manager->api->StopAll();
        keeper->Play();
      }
    }
    manager->ReleaseObject();
    filters.Free();
  }
};

DWORD WINAPI RunScenario(void* scenario) {
  static_cast<Scenario*>(scenario)->Run();
  return 0;
}

TEST(SoundStress, TicksHeldUpInsideABufferNeverDeadlockTheMainThread) {
  Scenario scenario;
  HANDLE thread = CreateThread(nullptr, 0, RunScenario, &scenario, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  if (WaitForSingleObject(thread, kHangLimitMs) == WAIT_TIMEOUT) {
    std::fprintf(stderr, "the sound scenario hangs: a deadlock between the main thread and the timer\n");
    std::fflush(stderr);
    ExitProcess(3);
  }
  CloseHandle(thread);
  // The operations that waited for a tick did meet one inside a buffer.
  EXPECT_GE(scenario.collisions, kIterations / 20);
}

}  // namespace
