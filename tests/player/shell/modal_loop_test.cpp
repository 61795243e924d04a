/*
 * Checks that the modal loops of menus, scroll bars and window moves pause the running frame and
 * resume it afterwards. The messages are sent, not posted, so each has been handled before the
 * next expectation is read. Pauses and Resumes are running totals over a whole test, and
 * modalCount tells whether a loop is open. The variations are an application that keeps running on
 * a timer, a frame paused earlier, and a sub-application.
 */
#include <gtest/gtest.h>

#include "player/shell/test_application.h"
#include "player/shell/test_window.h"
#include "shell/application_run.h"
#include "shell/modal_loop.h"

namespace qvx::player {
namespace {

// A running top-level application with the hook installed and a main
// window to send the modal-loop messages to.
class ModalLoopTest : public test::ApplicationTest {
 protected:
  ModalLoopTest() : mainWindow_(L"QvxModalLoopTest"), window_(mainWindow_.handle) {
    // The main window is made known before the run begins. The single step brings the application
    // to the running state, which the first test asserts.
    Globals().mainWindow = window_;
    BeginApplicationRun(application);
    StepApplication(application, false);
  }
  ~ModalLoopTest() override { EndApplicationRun(application); }

  void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { SendMessageW(window_, message, wParam, lParam); }
  int Pauses() const { return run.Count("PauseRunningFrame"); }
  int Resumes() const { return run.Count("ResumeRunningFrame"); }
  // KillTimer succeeds only when the timer exists, so asking also removes it.
  bool TimerSet() const { return KillTimer(window_, kModalStepTimer); }

  test::TestWindow mainWindow_;
  HWND window_;
};

TEST_F(ModalLoopTest, MenusAndScrollBarsPauseTheFrameOnceAndResumeIt) {
  ASSERT_EQ(application.state, ApplicationFrameRunning);
  Send(WM_INITMENU);
  Send(WM_INITMENUPOPUP);
  EXPECT_EQ(Pauses(), 1) << "a nested pause does not pause twice";
  EXPECT_EQ(application.modalCount, 1u);
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0), 0);
  EXPECT_EQ(Resumes(), 0) << "a menu item selected, the menu still open";
  // A high word of 0xFFFF with a null menu is how Windows reports that the menu has closed.
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(Resumes(), 1);
  EXPECT_EQ(application.modalCount, 0u);

  // The totals continue from one pause and one resume. A line scroll pauses, tracking the thumb
  // stays within the same loop, and the thumb's final position resumes: 2 and 2. A page scroll and
  // the end of scrolling make it 3 and 3, and code 9 changes nothing.
  const struct {
    WORD code;
    int pauses, resumes;
  } scrolls[] = {{SB_LINEUP, 2, 1}, {SB_THUMBTRACK, 2, 1}, {SB_THUMBPOSITION, 2, 2}, {SB_PAGEDOWN, 3, 2},
                 {SB_ENDSCROLL, 3, 3},  {9, 3, 3}};
  for (const auto& s : scrolls) {
    Send(WM_VSCROLL, MAKEWPARAM(s.code, 0));
    EXPECT_EQ(Pauses(), s.pauses) << s.code;
    EXPECT_EQ(Resumes(), s.resumes) << s.code;
  }
}

TEST_F(ModalLoopTest, MovingTheWindowPausesUnlessTheCommandLineSaysOtherwise) {
  Send(WM_ENTERSIZEMOVE);
  Send(WM_EXITSIZEMOVE);
  EXPECT_EQ(Pauses(), 1);
  EXPECT_EQ(Resumes(), 1);
  ParseCommandLine(L"/MAC");
  Send(WM_ENTERSIZEMOVE);
  Send(WM_EXITSIZEMOVE);
  // The totals are still those from before the option, so neither message touched the frame.
  EXPECT_EQ(Pauses(), 1);
  EXPECT_EQ(Resumes(), 1);
}

TEST_F(ModalLoopTest, AnApplicationThatKeepsRunningGetsTheSteppingTimerInstead) {
  application.header.flags2 = kHeaderKeepRunningInModalLoops;
  Send(WM_INITMENU);
  EXPECT_EQ(Pauses(), 0);
  EXPECT_EQ(application.timerRunning, 1u);
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(application.timerRunning, 0u);
  EXPECT_FALSE(TimerSet()) << "the resume killed the timer";

  // During a game cycle the frame is paused all the same.
  application.runFlags = kRunInGameCycle;
  Send(WM_INITMENU);
  EXPECT_EQ(Pauses(), 1);
  EXPECT_EQ(application.timerRunning, 0u);
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(Resumes(), 1);

  application.runFlags = 0;
  Send(WM_INITMENU);
  // TimerSet has removed the timer by now; the message below still closes the modal loop.
  EXPECT_TRUE(TimerSet()) << "the timer runs on the main window";
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

TEST_F(ModalLoopTest, AFramePausedBeforeTheLoopStaysAsItWas) {
  // Stands for a pause made before the menu opened. The loop notes it in runFlags, so that closing
  // the menu does not resume a frame it never paused, and then clears the note.
  run.pauseCount = 1;
  Send(WM_INITMENU);
  EXPECT_EQ(Pauses(), 0);
  EXPECT_TRUE(application.runFlags & kRunPausedBeforeModalLoop);
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(Resumes(), 0);
  EXPECT_FALSE(application.runFlags & kRunPausedBeforeModalLoop);
}

TEST_F(ModalLoopTest, ASubApplicationsLoopPausesTheTopLevelApplication) {
  ApplicationRecord child{};
  child.parent = &application;
  SetCurrentApplication(&child);
  Send(WM_INITMENU);
  EXPECT_EQ(application.modalCount, 1u);
  EXPECT_EQ(child.modalCount, 0u);
  EXPECT_EQ(CurrentApplication(), &child) << "the sub-application is current again";
  Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(application.modalCount, 0u);
  // The child lives on this test's stack, so it must not stay current once the test returns and
  // the fixture ends the run.
  SetCurrentApplication(&application);
}

}  // namespace
}  // namespace qvx::player
