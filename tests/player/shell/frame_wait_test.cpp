/*
 * Runs the frame timing against a fake clock: timer periods and step intervals, the due time of
 * the next frame, the wait that sleeps or polls until then, and the message pump. The fixture
 * makes its application the current one, because the wait and the frame count take no application
 * argument. A test sets the clock and the frame number, calls the wait and reads back the recorded
 * sleeps.
 */
#include <gtest/gtest.h>

#include "player/shell/test_application.h"
#include "player/shell/test_window.h"
#include "shell/frame_wait.h"
#include "shell/modal_loop.h"

namespace qvx::player {
namespace {

// The interval is 1000 / rate cut to a whole number and held at 10 or more: 11 gives 90, 1000
// still gives 10. The period is half the interval, at most 50, and drops to 1 from a rate of 50
// on.
TEST(FrameRate, TimerPeriodsAndModalStepIntervals) {
  const struct {
    std::uint32_t rate, period, interval;
  } cases[] = {{0, 50, 1000}, {1, 50, 1000}, {10, 50, 100}, {11, 45, 90},  {30, 16, 33},
               {49, 10, 20},  {50, 1, 20},   {60, 1, 16},   {100, 1, 10}, {1000, 1, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(TimerPeriodForRate(c.rate), c.period) << c.rate;
    EXPECT_EQ(ModalStepInterval(c.rate), c.interval) << c.rate;
  }
}

// Ten frames of 20 ms after 1000 end at 1200; the target is 1199, or 1201 with the flag, so the
// flag moves it by two.
TEST(FrameRate, NextFrameTimeIsTwoMillisecondsBeforeTheNominalOne) {
  ApplicationRecord application{};
  std::uint32_t extended = 0;
  application.extendedHeader = &extended;
  const struct {
    std::uint32_t start, rate, frame, extendedFlags, target;
  } cases[] = {
      {1000, 50, 9, 0, 1199},
      {1000, 50, 9, kExtendedWaitForNominalTime, 1201},
      {1000, 60, 0, 0, 1015},
      {1000, 0, 2, 0, 3999},  // a rate of 0 counts as 1
      {0xFFFFFF00, 50, 9, 0, 0xFFFFFF00 + 199},
      {0xFFFFFF00, 1, 0, 0, 0x2E7},  // wraps with the clock
      {1000, 50, 0xFFFFFFFF, 0, 999},  // n + 1 wraps as unsigned
  };
  for (const auto& c : cases) {
    application.frameStartTime = c.start;
    application.header.frameRate = c.rate;
    extended = c.extendedFlags;
    EXPECT_EQ(NextFrameTime(application, c.frame), c.target) << c.start << " " << c.rate << " " << c.frame;
  }
}

class FrameWaitTest : public test::ApplicationTest {
 protected:
  FrameWaitTest() {
    application.frameStartTime = 1000;
    SetCurrentApplication(&application);
  }
};

// Frame 9 is due at 1199, hence one sleep of 199. Woken after 99 ms, the wait has 100 left at
// 1099; the second sleep is cut to 99 as well, and 1198 is accepted.
TEST_F(FrameWaitTest, SleepsUntilTheFrameTimeAndReturnsTwoMillisecondsEarly) {
  run.frameNumber = 9;
  platform.now = 1000;
  WaitForNextFrame();
  EXPECT_EQ(platform.sleeps, (std::vector<DWORD>{199}));
  // Input wakes the sleep early: the wait sleeps again until start + 198.
  platform.now = 1000;
  platform.sleeps.clear();
  platform.wakeAfter = 99;
  WaitForNextFrame();
  EXPECT_EQ(platform.sleeps, (std::vector<DWORD>{199, 100}));
  EXPECT_EQ(platform.now, 1198u);
}

TEST_F(FrameWaitTest, PollsWithoutSleepingWhileTheFrameNumberIsZero) {
  platform.now = 1000;
  // No sleep moves the clock here, so the reads have to, or the polling would not end.
  platform.stepPerRead = 1;
  WaitForNextFrame();
  EXPECT_TRUE(platform.sleeps.empty());
  EXPECT_GE(platform.now, 1018u);
  EXPECT_LE(platform.now, 1020u);
}

// 100 ms at 50 per second make frame 5, whose target is 1000 + 120 - 1 = 1119, so 19 ms remain.
// With the stored number 2 the target would be 1059, already past.
TEST_F(FrameWaitTest, WhilePausedTheFrameNumberIsTheElapsedTime) {
  run.frameNumber = 2;
  run.pauseCount = 1;
  platform.now = 1100;  // 5 frames at 50 per second
  WaitForNextFrame();
  EXPECT_EQ(platform.sleeps, (std::vector<DWORD>{19}));
  EXPECT_EQ(FramesElapsed(), 5u);
  application.header.frameRate = 0;
  EXPECT_EQ(FramesElapsed(), 0u);
  platform.now = 4000;
  EXPECT_EQ(FramesElapsed(), 3u) << "a rate of 0 counts as 1";
}

TEST_F(FrameWaitTest, SubApplicationsWaitOnlyWithTheirOwnWaitAndModalStepsNever) {
  ApplicationRecord top{};
  top.header.frameRate = 100;
  application.parent = &top;
  platform.now = 1000;
  run.frameNumber = 9;
  WaitForNextFrame();
  EXPECT_TRUE(platform.sleeps.empty());
  EXPECT_EQ(FramesElapsed(), 0u);
  // 500 ms at the parent's 100 per second; the application's own rate of 50 would give 25.
  platform.now = 1500;
  EXPECT_EQ(FramesElapsed(), 50u) << "frames counted at the top-level rate";

  application.subApplicationFlags = kSubApplicationOwnFrameWait;
  platform.now = 1000;
  WaitForNextFrame();
  // The own wait goes by the own rate: the parent's 100 per second would give a sleep of 99.
  EXPECT_EQ(platform.sleeps, (std::vector<DWORD>{199}));

  application.parent = nullptr;
  application.modalStep = 1;
  platform.sleeps.clear();
  platform.now = 1000;
  WaitForNextFrame();
  EXPECT_TRUE(platform.sleeps.empty());
}

// A window whose messages raise an end request or are counted.
class MessageWindow : public test::TestWindow {
 public:
  explicit MessageWindow(test::FakeFrameRun& run) : TestWindow(L"QvxFrameWaitTest", Procedure) {
    g_run = &run;
    g_dispatched.clear();
  }
  // Takes what is left in the thread's queue, a quit message included, without dispatching it, so
  // that nothing carries over into the next test.
  ~MessageWindow() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_run = nullptr;
  }

  static inline std::vector<UINT> g_dispatched;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) g_run->endRequest = 1;
    if (message == WM_COMMAND || message == WM_USER + 1 || message == WM_USER) g_dispatched.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  static inline test::FakeFrameRun* g_run = nullptr;
};

TEST_F(FrameWaitTest, AnEndRequestRaisedByAMessageEndsTheWait) {
  MessageWindow window(run);
  run.frameNumber = 9;
  platform.now = 1000;
  PostMessageW(window.handle, WM_USER, 0, 0);
  WaitForNextFrame();
  EXPECT_TRUE(platform.sleeps.empty());
  EXPECT_EQ(MessageWindow::g_dispatched, (std::vector<UINT>{WM_USER}));
}

TEST_F(FrameWaitTest, ThePumpStopsAfterTheMessagesAskedFor) {
  MessageWindow window(run);
  PostMessageW(window.handle, WM_COMMAND, 1, 0);
  PostMessageW(window.handle, WM_USER + 1, 0, 0);
  PostQuitMessage(0);
  MSG message;
  PumpMessages(message, kStopAfterCommand);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(MessageWindow::g_dispatched, (std::vector<UINT>{WM_COMMAND}));

  application.modalStep = 1;
  PumpMessages(message, 0);
  EXPECT_EQ(message.message, 0u) << "a modal step pumps nothing";
  application.modalStep = 0;

  // A quit message comes out of the queue only when no posted message is left, so WM_USER + 1 is
  // still dispatched before it.
  PumpMessages(message, 0);
  EXPECT_EQ(MessageWindow::g_dispatched, (std::vector<UINT>{WM_COMMAND, WM_USER + 1}));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "the quit message is taken, not dispatched";
}

}  // namespace
}  // namespace qvx::player
