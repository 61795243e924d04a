/*
 * Checks the rules that tie shared palettes to threads. CaptureSystemPalette registers the calling
 * thread, DetachPaletteThread undoes one registration, and the last detach frees that thread's
 * whole list. Records are shared by colour within one thread only. Tests that acquire palettes
 * directly on the main thread rely on it being registered already, and compare its list with a
 * count taken at the start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "library/palettes/palette_test_support.h"

namespace palette_test {
namespace {

// A new thread starts unregistered, whatever earlier tests did. Joining at once lets the body use
// the caller's locals by reference and makes its effects visible on return.
template <typename Body>
void OnNewThread(Body body) {
  std::thread worker(body);
  worker.join();
}

TEST(PaletteThreads, RegistrationIsCountedAndTheLastDetachFreesTheList) {
  OnNewThread([] {
    // -1 means no registration, which is different from a list that is empty.
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), -1);
    EXPECT_EQ(GetThreadScreenPalette(), nullptr);
    Palette256 colors = FilledPalette(Entry(1, 2, 3));
    EXPECT_EQ(AcquireSharedPalette(colors.AsLogPalette()), nullptr) << "an unregistered thread has no palettes";

    SharedPalette* screen = CaptureSystemPalette();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->referenceCount, 1);
    EXPECT_TRUE(qvx::lib::SamePaletteColors(screen->entries, qvx::lib::DefaultPalette256().entries));
    EXPECT_EQ(GetThreadScreenPalette(), screen);
    EXPECT_EQ(screen->referenceCount, 2);

    EXPECT_EQ(CaptureSystemPalette(), screen) << "registering again shares the screen palette";
    SharedPalette* own = AcquireSharedPalette(colors.AsLogPalette());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), 2);

    // Two captures were made above, so it takes two detaches to end the registration.
    DetachPaletteThread();
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), 2) << "one registration is left";
    EXPECT_EQ(GetThreadScreenPalette(), screen);
    // Frees `screen` and `own` although their references were never released; neither pointer may
    // be used from here on.
    DetachPaletteThread();
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), -1);
    EXPECT_EQ(GetThreadScreenPalette(), nullptr);

    // A new registration starts from nothing.
    SharedPalette* fresh = CaptureSystemPalette();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->referenceCount, 1);
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), 1);
    DetachPaletteThread();
    DetachPaletteThread();  // no record: nothing happens
  });
}

TEST(PaletteThreads, EachThreadHasItsOwnRecords) {
  Palette256 colors = FilledPalette(Entry(5, 6, 7));
  PaletteRef mine(AcquireSharedPalette(colors.AsLogPalette()));
  ASSERT_NE(mine.get(), nullptr);
  OnNewThread([&] {
    CaptureSystemPalette();
    PaletteRef theirs(AcquireSharedPalette(colors.AsLogPalette()));
    EXPECT_NE(theirs.get(), mine.get());
    EXPECT_EQ(theirs->referenceCount, 1);
    // The reference is given up without a release, because PaletteRef's destructor runs after the
    // detach below has freed the record.
    theirs.release();  // freed with the thread's list
    DetachPaletteThread();
  });
  EXPECT_EQ(mine->referenceCount, 1);
}

// A palette whose last reference goes on another thread stays in its owner's
// list, usable, instead of being freed under it.
TEST(PaletteThreads, ReleasedElsewhereAPaletteStaysListedByItsOwner) {
  Palette256 colors = FilledPalette(Entry(70, 80, 90));
  const int listed = qvx::lib::ThreadPaletteCount();
  // Covers a releasing thread that has a list of its own and one that has none.
  for (bool otherRegistered : {true, false}) {
    SharedPalette* p = AcquireSharedPalette(colors.AsLogPalette());
    ASSERT_NE(p, nullptr);
    OnNewThread([&] {
      if (otherRegistered) CaptureSystemPalette();
      ReleaseSharedPalette(p);
      if (otherRegistered) DetachPaletteThread();
    });
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed + 1) << otherRegistered;
    // A count of 0 does not unlist the record here; only its owner can do that.
    EXPECT_EQ(p->referenceCount, 0);
    SharedPalette* again = AcquireSharedPalette(colors.AsLogPalette());
    EXPECT_EQ(again, p) << "the owner takes the same record again";
    EXPECT_EQ(p->referenceCount, 1);
    EXPECT_EQ(p->entries[5].peRed, 70);
    // Now the last reference goes on the owning thread, and the record leaves the list.
    ReleaseSharedPalette(again);
    EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed);
  }
}

// Threads that come and go while the main thread keeps using its palettes.
TEST(PaletteThreads, RegistrationsOnOtherThreadsDoNotDisturbTheMainThread) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 60;
  const int listed = qvx::lib::ThreadPaletteCount();
  std::atomic<int> failures{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t, &failures, &finished] {
      // Red runs from 100 to 105, one value per thread, so a record taken from another worker's
      // list would show by its colour.
      Palette256 colors = FilledPalette(Entry(static_cast<BYTE>(100 + t), 9, 9));
      for (int round = 0; round < kRounds; ++round) {
        SharedPalette* screen = CaptureSystemPalette();
        SharedPalette* own = AcquireSharedPalette(colors.AsLogPalette());
        SharedPalette* again = AcquireSharedPalette(colors.AsLogPalette());
        if (!screen || !own || own != again || own->entries[3].peRed != 100 + t) ++failures;
        ReleaseSharedPalette(again);
        ReleaseSharedPalette(own);
        // Both references to `own` are gone, so only the screen palette is left in this thread's
        // list.
        if (qvx::lib::ThreadPaletteCount() != 1) ++failures;
        // Ends the only registration, so every round frees the list and starts again from nothing.
        DetachPaletteThread();
      }
      ++finished;
    });
  }
  Palette256 colors = FilledPalette(Entry(33, 33, 99));
  int mainFailures = 0;
  int mainRounds = 0;
  // Runs until each worker has finished its 60 rounds. Failures are only counted here: a fatal
  // assertion would return early and destroy joinable threads, which terminates the process.
  while (finished.load() < kThreads) {
    SharedPalette* p = AcquireSharedPalette(colors.AsLogPalette());
    SharedPalette* screen = GetThreadScreenPalette();
    // The screen palette is already among `listed`, so the record just acquired is the only
    // addition.
    if (!p || !screen || qvx::lib::ThreadPaletteCount() != listed + 1) ++mainFailures;
    ReleaseSharedPalette(screen);
    ReleaseSharedPalette(p);
    ++mainRounds;
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mainFailures, 0) << "of " << mainRounds;
  EXPECT_EQ(qvx::lib::ThreadPaletteCount(), listed);
}

}  // namespace
}  // namespace palette_test
