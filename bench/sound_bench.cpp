// Sound output on the fake DirectSound of the tests: the cost of one refill
// tick with 32 streamed sounds (what the timer thread spends every 50 ms),
// and how long a play on the main thread waits while a tick is inside a
// buffer (it must wait for that tick only, never for a fixed sleep).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/sound_filters.h"
#include "qvx/sound_manager.h"
#include "support/fake_direct_sound.h"
#include "support/memory_sound_filter.h"
#include "support/sound_streams.h"
#include "support/test_sound_format.h"

namespace {

using qvx::test::TestSound;

constexpr int kSounds = 32;
// 16-bit stereo at 22 050 Hz: 50 ms of it is what a tick writes per sound.
constexpr std::uint16_t kChannels = 2;
constexpr std::uint32_t kRate = 22050;
constexpr std::uint16_t kBits = 16;
constexpr DWORD kBytesPerTick = kRate * kChannels * (kBits / 8) / 20;

// A sound filter manager with the in-process test filter, and a registered
// manager of the sound API.
struct SoundSetup {
  CSoundFilterMgr filters;
  CSoundManager* manager = nullptr;

  SoundSetup() {
    filters.InitializeW(L"", 3);
    qvx::test::AddMemorySoundFilter(filters);
    manager = NewSoundManager(GetDesktopWindow());
    if (manager) manager->Register(nullptr);
  }
  ~SoundSetup() {
    if (manager) manager->ReleaseObject();
    filters.Free();
  }

  // An endlessly looping streamed sound of `seconds`, playing.
  CSound* Play(std::uint32_t seconds) {
    const std::uint32_t bytes = seconds * kRate * kChannels * (kBits / 8);
    return qvx::test::PlayEndlessly(manager, TestSound::Counting(bytes, kChannels, kRate, kBits));
  }
};

void TickWith32StreamedSounds() {
  qvx::test::FakeSoundSystem system;
  system.autoAdvance = kBytesPerTick;
  system.keepWrites = false;
  SoundSetup setup;
  if (!setup.manager) return;
  for (int i = 0; i < kSounds; ++i) setup.Play(3);
  const double seconds = bench::FastestSeconds([&system] { system.Tick(); });
  const double bytes = static_cast<double>(kSounds) * kBytesPerTick;
  bench::Report("sound tick, 32 streamed sounds (16-bit stereo 22 kHz)", seconds * 1e6, "us/tick");
  bench::Report("sound tick refill rate", bytes / seconds / 1e6, "MB/s",
                bytes / seconds / bench::References().memcpyBytesPerSecond);
}

// The real timer every millisecond; each tick is held inside every buffer's
// Lock for `holdUs` microseconds. Plays are timed from the main thread.
void PlayLatencyDuringTicks() {
  constexpr double kHoldUs = 2000;
  constexpr int kPlays = 200;
  const DWORD mainThread = GetCurrentThreadId();
  std::atomic<int> inside{0};
  qvx::test::FakeSoundSystem system;
  system.UseRealTimer(1);
  system.autoAdvance = kBytesPerTick;
  system.keepWrites = false;
  system.insideLock = [&inside, mainThread] {
    if (GetCurrentThreadId() == mainThread) return;
    inside.store(1);
    const double until = bench::Seconds() + kHoldUs / 1e6;
    while (bench::Seconds() < until) YieldProcessor();
    inside.store(0);
  };
  SoundSetup setup;
  if (!setup.manager) return;
  CSound* ticking = setup.Play(3);
  CSound* played = setup.Play(3);
  if (!ticking || !played) return;
  std::vector<double> waits;
  for (int i = 0; i < kPlays; ++i) {
    const double deadline = bench::Seconds() + 0.05;
    while (!inside.load() && bench::Seconds() < deadline) YieldProcessor();
    const double start = bench::Seconds();
    played->Play();
    waits.push_back((bench::Seconds() - start) * 1e3);
  }
  std::sort(waits.begin(), waits.end());
  bench::Report("PlaySound during a held tick (tick holds 2 ms), median", waits[waits.size() / 2], "ms");
  bench::Report("PlaySound during a held tick (tick holds 2 ms), worst", waits.back(), "ms");
}

void SoundSuite() {
  TickWith32StreamedSounds();
  PlayLatencyDuringTicks();
}

const bench::Register kSound("sound", SoundSuite);

}  // namespace
