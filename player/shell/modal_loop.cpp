/*
 * Listens to the messages sent to the thread's windows and brackets each modal loop with a pause
 * and a resume of the top-level application. Between the two the application is either held
 * through its frame run or stepped by a timer on the main window. A process-wide flag makes
 * repeated start messages count once, and the application's own modal count decides which pause
 * and resume take effect.
 */
#include "shell/modal_loop.h"

#include <algorithm>

#include "shell/current_application.h"
#include "shell/frame_run.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// An application whose header asks to keep running in modal loops is
// stepped by the timer instead of paused, unless a game cycle is running.
bool SteppedByTimer(const ApplicationRecord& application) {
  return !(application.runFlags & kRunInGameCycle) && (application.header.flags2 & kHeaderKeepRunningInModalLoops);
}

}  // namespace

// A rate of 50 gives 20 ms, 200 would give 5 and is raised to 10, and 0 gives 1000.
std::uint32_t ModalStepInterval(std::uint32_t rate) { return std::max<std::uint32_t>(10, 1000 / std::max<std::uint32_t>(rate, 1)); }

void InstallModalLoopHook() {
  HHOOK& hook = Globals().stateMachineHook;
  // A null module with the current thread's id limits the hook to this thread, its procedure being
  // in the program itself.
  if (!hook) hook = SetWindowsHookExW(WH_CALLWNDPROC, ModalLoopHookProc, nullptr, GetCurrentThreadId());
}

void RemoveModalLoopHook() {
  HHOOK& hook = Globals().stateMachineHook;
  if (hook) UnhookWindowsHookEx(hook);
  // Cleared so that a later install sets a new hook.
  hook = nullptr;
}

bool ModalLoopHookInstalled() { return Globals().stateMachineHook != nullptr; }

LRESULT CALLBACK ModalLoopHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // A negative code must be handed on unexamined, as the hook contract demands.
  if (code >= 0 && CurrentApplication()) {
    const CWPSTRUCT& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    switch (call.message) {
      case WM_INITMENU:
      case WM_INITMENUPOPUP:
        PauseForModalLoop();
        break;
      case WM_MENUSELECT:
        // Flags of 0xFFFF with a null menu handle are how Windows reports that the menu has
        // closed.
        if (call.lParam == 0 && HIWORD(call.wParam) == 0xFFFF) ResumeAfterModalLoop();
        break;
      case WM_HSCROLL:
      case WM_VSCROLL: {
        const WORD scroll = LOWORD(call.wParam);
        // Releasing the thumb or ending the scroll resumes; the other scroll codes up to
        // SB_ENDSCROLL, such as thumb tracking, pause.
        if (scroll == SB_THUMBPOSITION || scroll == SB_ENDSCROLL) {
          ResumeAfterModalLoop();
        } else if (scroll <= SB_ENDSCROLL) {
          PauseForModalLoop();
        }
        break;
      }
      case WM_ENTERSIZEMOVE:
        if (!Options().keepRunningWhileMoved) PauseForModalLoop();
        break;
      case WM_EXITSIZEMOVE:
        if (!Options().keepRunningWhileMoved) ResumeAfterModalLoop();
        break;
      default:
        break;
    }
  }
  return CallNextHookEx(Globals().stateMachineHook, code, wParam, lParam);
}

void PauseForModalLoop() {
  std::int32_t& paused = Globals().modalLoopPause;
  if (paused) return;
  // Set at once, so WM_INITMENUPOPUP following WM_INITMENU is not counted as a second loop.
  paused = 1;
  ApplicationRecord* top = TopLevelApplication(CurrentApplication());
  if (!top) return;
  const ScopedCurrentApplication current(top);
  // The count rises even when the frame is not running; only the step from 0 to 1 goes on to
  // pause.
  if (top->modalCount++ != 0 || top->state != ApplicationFrameRunning) return;
  FrameRun& run = CurrentFrameRun();
  if (run.PauseCount() != 0) {
    // Someone else already holds the frame paused. The mark tells the resume to leave that pause
    // alone.
    top->runFlags |= kRunPausedBeforeModalLoop;
    return;
  }
  top->runFlags &= ~kRunPausedBeforeModalLoop;
  if (!SteppedByTimer(*top)) {
    run.PauseRunningFrame(*top);
  } else if (!top->timerRunning && Globals().mainWindow) {
    const UINT interval = ModalStepInterval(top->header.frameRate);
    // Marked only when the timer was really created, so the resume kills no timer that never
    // started.
    if (SetTimer(Globals().mainWindow, kModalStepTimer, interval, nullptr)) top->timerRunning = 1;
  }
}

void ResumeAfterModalLoop() {
  std::int32_t& paused = Globals().modalLoopPause;
  if (!paused) return;
  paused = 0;
  ApplicationRecord* top = TopLevelApplication(CurrentApplication());
  if (!top || top->modalCount == 0) return;
  const ScopedCurrentApplication current(top);
  // Only the step from 1 to 0 undoes the pause; a count of 2 drops to 1 and returns.
  if (top->modalCount-- != 1 || top->state != ApplicationFrameRunning) return;
  if (top->runFlags & kRunPausedBeforeModalLoop) {
    top->runFlags &= ~kRunPausedBeforeModalLoop;
    return;
  }
  if (!SteppedByTimer(*top)) {
    CurrentFrameRun().ResumeRunningFrame(*top);
  } else if (top->timerRunning) {
    KillTimer(Globals().mainWindow, kModalStepTimer);
    top->timerRunning = 0;
  }
}

}  // namespace qvx::player
