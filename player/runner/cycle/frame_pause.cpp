/*
 * Stops and restarts the run's clocks, tells the objects, and hands the cursor and mouse over
 * between the program and the user. Pausing stores the time, the frames run so far and the cursor
 * position in the run header's state, and resuming uses them to continue from there. A counter
 * lets calls nest, so only the outermost pair has an effect.
 */
#include "runner/cycle/frame_pause.h"

#include "objects/object_instances.h"
#include "objects/object_kinds.h"
#include "qvx/application_record.h"
#include "runner/cycle/cursor_display.h"
#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"
#include "shell/frame_wait.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// No built-in kind has a routine of its own for pausing or continuing yet;
// extension objects are told through their exports.
constexpr KindRoutine kNoKindRoutines[kBuiltInKinds]{};

bool TopLevel(const RunHeader& header) { return !header.application || !header.application->parent; }

}  // namespace

void PauseRunningFrame(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (state.pauseCount++ != 0) return;
  const Platform& system = SystemCalls();
  state.pauseStartTime = system.timeGetTime();
  state.pauseFrames = FramesElapsed() - state.frameNumber;
  state.buttonsReleased = 0;
  BroadcastToObjects(header, kNoKindRoutines, kBroadcastPause, nullptr);
  // ForceCursorVisible overwrites the stored count, so the run's own value is saved here and put
  // back at the end. ResumeRunningFrame needs it to tell whether the cursor was hidden.
  const std::int16_t running = state.cursorDisplayCount;
  if (state.mouseControlledPlayers) {
    ForceCursorVisible(header);
    ReleaseCapture();
    system.setCursorPos(state.savedCursor.x, state.savedCursor.y);
  } else if (running < 0 && TopLevel(header)) {
    ForceCursorVisible(header);
  }
  state.cursorDisplayCount = running;
}

void ResumeRunningFrame(RunHeader& header) {
  RunHeaderState& state = *header.state;
  // After two pauses the first resume only lowers the count to 1, and the frame stays paused until
  // the second.
  if (state.pauseCount == 0 || --state.pauseCount != 0) return;
  const Platform& system = SystemCalls();
  const std::int16_t running = state.cursorDisplayCount;
  if (state.mouseControlledPlayers) {
    system.getCursorPos(&state.savedCursor);
    SetCapture(header.frameWindow);
    ForceCursorHidden(header);
    system.setCursorPos(state.mouseCentre.x, state.mouseCentre.y);
  } else if (running < 0 && TopLevel(header)) {
    ForceCursorHidden(header);
  }
  state.cursorDisplayCount = running;
  BroadcastToObjects(header, kNoKindRoutines, kBroadcastContinue, nullptr);
  // With a start of 1000, a pause at 5000 and a resume at 8000, the start moves to 4000, so 4000
  // ms have elapsed both before and after the pause.
  state.runStartTime += system.timeGetTime() - state.pauseStartTime;
  state.frameNumber = FramesElapsed() - state.pauseFrames;
  state.pauseEndKey = 0;
}

Word QVX_STDCALL PauseFrame(ObjectHeader*, Word, Word) {
  if (RunHeader* header = Globals().runHeader) PauseRunningFrame(*header);
  return 0;
}

Word QVX_STDCALL ContinueFrame(ObjectHeader*, Word, Word) {
  if (RunHeader* header = Globals().runHeader) ResumeRunningFrame(*header);
  return 0;
}

}  // namespace qvx::player
