/*
 * Drives an application's run as a state machine held in its state field. BeginApplicationRun sets
 * the starting state, repeated calls of StepApplication carry it through entering, fading, running
 * and leaving frames, and EndApplicationRun closes the run. The timer resolution, working folder,
 * modal loop hook and channel count concern the whole program, so only an application without a
 * parent touches them. StepApplicationInModalLoop lets a running frame advance inside a modal
 * loop, with modalStep holding back the frame's end.
 */
#include "shell/application_run.h"

#include <mmsystem.h>

#include "runner/data/paths.h"
#include "shell/current_application.h"
#include "shell/error_messages.h"
#include "shell/frame_run.h"
#include "shell/frame_wait.h"
#include "shell/modal_loop.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kChannelsForSeveralSamples = 32;

// The timer resolution the top-level run asked for, given back at its end.
UINT g_timerPeriod = 0;

void StartApplication(ApplicationRecord& application, FrameRun& run) {
  // A restart also comes through here, so a modal step timer still running is stopped before the
  // state is rebuilt.
  if (Globals().mainWindow && application.timerRunning) {
    KillTimer(Globals().mainWindow, kModalStepTimer);
    application.timerRunning = 0;
  }
  run.InitApplicationRunState(application);
  run.NotifyExtensionsStartApp(application);
  run.FreeGlobalObjectStore(application);
  run.RebuildApplicationMenu(application);
  application.nextFrameIndex = application.startFrameIndex;
  application.state = ApplicationEnteringFrame;
}

// Fade-in or fade-out: false while the transition still runs.
bool FinishTransition(ApplicationRecord& application, FrameRun& run, bool fadeOut) {
  if (run.StepFrameTransition(application)) return false;
  run.EndFrameTransition(application, fadeOut);
  // Ending the transition may leave a quit or restart pending. The frame is left here, as neither
  // state's branch in StepApplication would do it.
  if (application.state == ApplicationQuitting || application.state == ApplicationStarting) run.ExitFrame(application);
  return true;
}

// False when the step must return: the frame goes on, or its end waits for
// the next ordinary step.
bool RunFrame(ApplicationRecord& application, FrameRun& run) {
  if (!application.currentFrame) return false;
  // A code already set means an earlier step ended the frame. If a modal step's cycle returns 3,
  // the 3 is stored and the step returns; the next ordinary step finds it, skips the cycle and
  // goes on to the fade-out or exit.
  std::int32_t endCode = run.FrameEndCode(application);
  if (endCode == 0) {
    endCode = run.RunFrameCycle(application);
    run.SetFrameEndCode(application, endCode);
  }
  if (endCode == 0 || application.modalStep) return false;
  // Without a fade-out to play, the frame is left at once.
  if (run.StartFadeOut(application)) {
    application.state = ApplicationFadingOut;
  } else {
    run.ExitFrame(application);
  }
  return true;
}

int GoesOn(const ApplicationRecord& application) { return application.state != ApplicationQuitting; }

}  // namespace

int BeginApplicationRun(ApplicationRecord& application) {
  // An application whose data failed its integrity test is open without
  // windows: nothing of it may run.
  if (!application.mediaApp || !application.frameWindow) return 0;
  SetCurrentApplication(&application);
  if (!application.parent) {
    const ProgramOptions& options = Options();
    if (options.sourceProgramNamed && options.sourceProgram) {
      ChangeToFileFolder(options.sourceProgram->c_str());
    } else {
      ChangeToFileFolder(application.filePath);
    }
    // Kept because timeEndPeriod must later be given the same value as timeBeginPeriod.
    g_timerPeriod = TimerPeriodForRate(application.header.frameRate);
    timeBeginPeriod(g_timerPeriod);
    InstallModalLoopHook();
    const bool severalSamples = application.header.flags1 & kHeaderSeveralSamples;
    SetChannelCount(application.mediaApp, severalSamples ? kChannelsForSeveralSamples : 1);
  }
  // No frame has been entered yet.
  application.currentFrameIndex = -1;
  application.state = ApplicationStarting;
  return 1;
}

int StepApplication(ApplicationRecord& application, bool startOnly) {
  SetCurrentApplication(&application);
  FrameRun& run = CurrentFrameRun();
  // One call passes through as many states as it can and returns when a frame cycle is done, a
  // transition still runs, or the application quits. The result is 0 only for quitting.
  for (;;) {
    switch (application.state) {
      case ApplicationStarting:
        StartApplication(application, run);
        // Stops with the state set to entering the first frame, which the next call then does.
        if (startOnly) return GoesOn(application);
        break;
      case ApplicationEnteringFrame:
        if (const std::int32_t error = run.EnterFrame(application)) {
          // Every nonzero code quits, but only positive ones have a message to show; a negative
          // one ends the run silently.
          if (error > 0 && ReportsErrors()) ShowErrorMessage(Globals().mainWindow, error);
          application.state = ApplicationQuitting;
          return GoesOn(application);
        }
        break;
      case ApplicationFadingIn:
      case ApplicationFadingOut:
        if (!FinishTransition(application, run, application.state == ApplicationFadingOut)) return GoesOn(application);
        break;
      case ApplicationFrameRunning:
        if (!RunFrame(application, run)) return GoesOn(application);
        break;
      case ApplicationExitingFrame:
        run.ExitFrame(application);
        break;
      default:
        return GoesOn(application);
    }
  }
}

void EndApplicationRun(ApplicationRecord& application) {
  SetCurrentApplication(&application);
  FrameRun& run = CurrentFrameRun();
  run.StopApplicationSounds(application);
  run.NotifyExtensionsEndApp(application);
  if (!application.parent) {
    timeEndPeriod(g_timerPeriod);
    // Zero marks that no resolution is held, which turns ChangeRunTimerPeriod into a no-op after
    // the run.
    g_timerPeriod = 0;
    RemoveModalLoopHook();
  }
}

void ChangeRunTimerPeriod(std::uint32_t rate) {
  // Outside a run nothing is held.
  if (!g_timerPeriod) return;
  // The old request is withdrawn with its own value before the variable is overwritten, keeping
  // begin and end calls paired.
  timeEndPeriod(g_timerPeriod);
  g_timerPeriod = TimerPeriodForRate(rate);
  timeBeginPeriod(g_timerPeriod);
}

void StepApplicationInModalLoop(ApplicationRecord& application, bool onlyWhileTimerRuns) {
  // The modalStep test keeps a modal step from starting another inside itself.
  if (application.modalStep || application.state != ApplicationFrameRunning) return;
  if (!(application.header.flags2 & kHeaderKeepRunningInModalLoops)) return;
  if (onlyWhileTimerRuns && !application.timerRunning) return;
  const ScopedCurrentApplication current(&application);
  FrameRun& run = CurrentFrameRun();
  // Makes RunFrame return after one cycle even when the frame has ended, so the frame is not left
  // while the modal loop is still active.
  application.modalStep = 1;
  // Remembered before the step, so that a paused frame is resumed for this one step and paused
  // again afterwards, while an unpaused one is left alone.
  const bool paused = run.PauseCount() != 0;
  if (paused) run.ResumeRunningFrame(application);
  StepApplication(application, false);
  if (paused) run.PauseRunningFrame(application);
  application.modalStep = 0;
}

}  // namespace qvx::player
