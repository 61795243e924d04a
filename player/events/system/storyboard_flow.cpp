// The storyboard's flow of frames: the end requests, pauses, the frame
// rate, full screen, positions and input playback, and what the
// expressions tell of the frame sequence and the display mode.
#include <windows.h>

#include "events/system/storyboard_object.h"
#include "events/system/storyboard_parts.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"
#include "runner/cycle/next_frame.h"
#include "runner/cycle/platform.h"
#include "runner/cycle/player_input.h"
#include "runner/data/heap_string.h"
#include "runner/frames/frame_record.h"
#include "runner/persistence/input_recorder.h"
#include "shell/application_run.h"
#include "shell/full_screen/full_screen.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The cycles after a frame's start during which condition -1 holds.
constexpr std::uint32_t kStartOfFrameCycles = 3;
// The parameter code for a frame chosen directly; a parameter with another code is evaluated as a
// number.
constexpr std::int16_t kParameterFrame = 26;
constexpr std::int32_t kLastFrameNumber = 4096;
constexpr std::int32_t kSlowestRate = 1;
// Rates are in frames per second, so at this one a frame lasts one millisecond, the unit of
// timeGetTime.
constexpr std::int32_t kFastestRate = 1000;
constexpr std::int32_t kAnyKeyEndsPause = -1;

// Display-mode word bits and what expression 14 reports for them.
constexpr std::int32_t kPlainMode = 1;
constexpr std::int32_t kDirect3D8 = 4;
constexpr std::int32_t kDirect3D9 = 8;

// One cycle after the recorded one: the event of that cycle has run.
bool JustAfter(RunHeader& header, std::int32_t cycle) {
  // An event recorded in cycle 41 makes this true in cycle 42 and in no other, so a condition
  // built on it holds for a single cycle.
  return static_cast<std::int32_t>(header.state->cycleCount) == cycle + 1;
}

// The name (kept when empty) and number of the position to save or load.
void TakePositionName(RunHeader& header, const std::byte* record) {
  RunHeaderState& state = *header.state;
  const wchar_t* name = ParameterText(header, ActionParameter(record, 0));
  if (name && name[0]) {
    // The copy is made before the old name is freed, so a failed allocation leaves the earlier
    // name in place. The number below is replaced in either case.
    if (wchar_t* copy = NewHeapString(name)) {
      FreeBlock(state.positionFileName);
      state.positionFileName = copy;
    }
  }
  state.positionNumber = ActionInteger(header, record, 1);
}

// False without an application, so the full-screen actions may use the application once this has
// held.
bool IsTopLevel(const RunHeader& header) { return header.application && !header.application->parent; }

}  // namespace

// True while the count is 0, 1 or 2.
bool StartOfFrame(RunHeader& header, std::byte*) { return header.state->cycleCount < kStartOfFrameCycles; }

bool PauseJustEnded(RunHeader& header, std::byte*) { return JustAfter(header, header.state->pauseEndedCycle); }

bool PositionJustLoaded(RunHeader& header, std::byte* record) {
  return Negatable(record, JustAfter(header, header.state->positionLoadedCycle));
}

bool PositionJustSaved(RunHeader& header, std::byte* record) {
  return Negatable(record, JustAfter(header, header.state->positionSavedCycle));
}

void ActionNextFrame(RunHeader& header, std::byte*) { RequestEnd(header, kEndNextFrame); }
void ActionPreviousFrame(RunHeader& header, std::byte*) { RequestEnd(header, kEndPreviousFrame); }
void ActionPause(RunHeader& header, std::byte*) { RequestEnd(header, kEndPause); }
void ActionEndApplication(RunHeader& header, std::byte*) { RequestEnd(header, kEndQuit); }
void ActionRestartApplication(RunHeader& header, std::byte*) { RequestEnd(header, kEndRestartApplication); }
void ActionRestartFrame(RunHeader& header, std::byte*) { RequestEnd(header, kEndRestartFrame); }

// The target comes in two forms: a frame chosen directly, stored as an index into the
// application's frame handles, or a number counted from 1. An invalid target leaves the current
// frame running.
void ActionJumpToFrame(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ActionParameter(record, 0);
  if (!parameter) return;
  if (ParameterCodeOf(parameter) == kParameterFrame) {
    const std::byte* data = ParameterData(parameter, sizeof(std::uint16_t));
    const ApplicationRecord* application = header.application;
    if (!data || !application || !application->frameHandles) return;
    const auto index = Load<std::uint16_t>(data);
    // Three cases are turned away: the mark for no frame, an index past the table, and a table
    // entry that holds no frame. The range test must come before the table is read.
    if (index == kNoFrameHandle || index >= application->frameHandleCount ||
        application->frameHandles[index] == kNoFrameHandle) {
      return;
    }
    RequestEnd(header, kEndJump, index);
    return;
  }
  const std::int32_t number = ParameterInteger(header, parameter);
  if (number < 1 || number > kLastFrameNumber) return;
  // The count from 1 becomes an index from 0, and kJumpToIndex tells this form apart from the
  // handle index above: number 5 is sent as 4 with that bit set.
  RequestEnd(header, kEndJump, (number - 1) | kJumpToIndex);
}

// Only an application without a parent may switch the display, and asking for the mode already in
// force does nothing.
void ActionFullScreen(RunHeader& header, std::byte*) {
  if (!Globals().fullScreen && IsTopLevel(header)) EnterFullScreen(*header.application, false);
}

void ActionWindowed(RunHeader& header, std::byte*) {
  if (Globals().fullScreen && IsTopLevel(header)) LeaveFullScreen(*header.application);
}

void ActionSetFrameRate(RunHeader& header, std::byte* record) {
  const std::int32_t rate = ActionInteger(header, record, 0);
  ApplicationRecord* top = TopLevelApplication(header.application);
  // A rate out of range is ignored, not brought to the nearest limit.
  if (rate < kSlowestRate || rate > kFastestRate || !top) return;
  top->header.frameRate = static_cast<std::uint32_t>(rate);
  // The frame periods counted so far stay where they are at the new rate,
  // so the wait neither rushes nor stalls to catch up.
  const double elapsed = header.state->frameNumber * 1000.0 / rate;
  // With 120 frames counted and a new rate of 60, elapsed is 2000, so the start is set two seconds
  // back. The unsigned subtraction stays right when the timer's 32-bit count wraps round.
  header.application->frameStartTime = SystemCalls().timeGetTime() - static_cast<std::uint32_t>(elapsed);
  ChangeRunTimerPeriod(static_cast<std::uint32_t>(rate));
}

void ActionPauseUntilKey(RunHeader& header, std::byte* record) {
  const std::byte* data = ParameterData(ActionParameter(record, 0), sizeof(std::int16_t));
  if (!data) return;
  // The key is stored before the pause is requested. A record without its key asks for no pause at
  // all.
  header.state->pauseEndKey = Load<std::int16_t>(data);
  RequestEnd(header, kEndPause);
}

void ActionPauseUntilAnyKey(RunHeader& header, std::byte*) {
  RunHeaderState& state = *header.state;
  state.pauseEndKey = kAnyKeyEndsPause;
  // A button held as the pause begins must be let go before one ends it.
  state.buttonsReleased = AnyJoystickButtonDown(header) ? 0 : 1;
  RequestEnd(header, kEndPause);
}

// Saving leaves only a request behind, while the two loading actions ask for the run to end.
void ActionSavePosition(RunHeader& header, std::byte* record) {
  TakePositionName(header, record);
  header.state->saveRequest = kSaveRequested;
}

void ActionLoadPositionHere(RunHeader& header, std::byte* record) {
  TakePositionName(header, record);
  RequestEnd(header, kEndLoadPosition);
}

// Differs from ActionLoadPositionHere only in the end code it requests.
void ActionLoadPositionAndFrame(RunHeader& header, std::byte* record) {
  TakePositionName(header, record);
  RequestEnd(header, kEndLoadChosenPosition);
}

void ActionPlayRecording(RunHeader& header, std::byte* record) {
  // While the run has a recorder, the request is ignored and the name is not read.
  if (header.state->recorder) return;
  StartInputPlayback(header, ParameterText(header, ActionParameter(record, 0)));
}

// Counts from 0, and gives 0 without an application too. FrameNumberExpression counts from 1, so
// its 0 means that there is no application.
void FrameIndexExpression(RunHeader& header) {
  PutIntegerResult(header, header.application ? header.application->currentFrameIndex : 0);
}

void FrameNumberExpression(RunHeader& header) {
  PutIntegerResult(header, header.application ? header.application->currentFrameIndex + 1 : 0);
}

void PlayerCountExpression(RunHeader& header) { PutIntegerResult(header, header.state->players); }

void MeasuredFrameRateExpression(RunHeader& header) {
  // The rate is 10000 divided by the summed durations, with the fraction dropped: a sum of 200
  // gives 50, and 167 gives 59. A sum above 10000 gives 0.
  std::uint32_t sum = 0;
  for (const std::uint32_t duration : header.state->cycleDurations) sum += duration;
  // No time measured yet (or frames too quick to measure): no rate.
  PutIntegerResult(header, sum ? static_cast<std::int32_t>(10000u / sum) : 0);
}

void DisplayModeExpression(RunHeader& header) {
  if (!DisplayDriverDraws()) {
    PutIntegerResult(header, kPlainMode);
  } else {
    // Any driver that draws and is not Direct3D 8 is reported as Direct3D 9.
    PutIntegerResult(header, DisplayDriverOfMode() == kDriverDirect3D8 ? kDirect3D8 : kDirect3D9);
  }
}

void DriverVersionExpression(RunHeader& header) {
  std::int32_t version = 0;
  PlayWindow* window = header.application ? header.application->framePlayWindow : nullptr;
  cSurfaceHandle* surface = window ? GetWindowSurface(window, 0) : nullptr;
  if (DisplayDriverDraws() && surface) {
    DisplayDriverInfo info{};
    // The structure's size is filled in before the call that receives it.
    info.size = sizeof info;
    if (surface->GetDriverInfo(&info)) {
      // The two low bytes are joined as decimal places: 0x0903 gives 9 * 100 + 3 = 903. Higher
      // bits are ignored, and the version stays 0 when there is no window, surface or drawing
      // driver.
      version = static_cast<std::int32_t>(((info.version >> 8) & 255) * 100 + (info.version & 255));
    }
  }
  PutIntegerResult(header, version);
}

}  // namespace qvx::player
