#include "runner/cycle/game_cycle.h"

#include <algorithm>

#include "events/event_engine.h"
#include "events/selection/scratch_pool.h"
#include "objects/display/frame_display.h"
#include "objects/object_instances.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "runner/cycle/frame_pause.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/next_frame.h"
#include "runner/cycle/physics_link.h"
#include "runner/cycle/platform.h"
#include "runner/cycle/player_input.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/input_recorder.h"
#include "runner/persistence/position_file.h"
#include "shell/frame_wait.h"
#include "shell/pending_steps.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kMostTicksPerDecision = 3;

std::int32_t EndRequest(const RunHeader& header) { return header.endRequest; }

// The storyboard hears of an end that a cycle leaves pending; a restart of
// the application counts only when the cycle itself asked for it.
std::int32_t ReturnPending(RunHeader& header) {
  const std::int32_t request = EndRequest(header);
  if (EndsFrame(request) || request == kEndRestartApplication) {
    Events().RaiseStoryboardEvent(header, kFrameEndRequested);
  }
  return request;
}

// Waits out a pause that any joystick button ends: first for every button
// to be up, then for one to go down. True when the pause ended here.
bool JoystickEndsPause(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (state.pauseEndKey != -1) return false;
  if (!state.buttonsReleased) {
    if (AnyJoystickButtonDown(header)) return false;
    state.buttonsReleased = 1;
  }
  if (!AnyJoystickButtonDown(header)) return false;
  ResumeRunningFrame(header);
  state.pauseEndedCycle = static_cast<std::int32_t>(state.cycleCount);
  Events().RaiseStoryboardEvent(header, kPauseEndedByJoystick);
  return true;
}

// The one cycle a frame runs before its fade-in has drawn its first
// picture: the sprites, layers and event lists are given back while the
// transition plays, and the time it takes is kept out of the run's.
void ReleaseRunForFadeIn(ApplicationRecord& application, FrameRecord& frame, RunHeader& header) {
  static constexpr ObjectMaskEntry kRelease[] = {{kObjectHasSprite, ReleaseObjectSprite}, {kEndOfMaskList, nullptr}};
  BroadcastToObjects(header, nullptr, 0, kRelease);
  RunHeaderState& state = *header.state;
  frame.fadeInTimeOffset = SystemCalls().timeGetTime() - state.runStartTime;
  frame.fadeInFrameOffset = FramesElapsed() - state.frameNumber;
  ResetFrameLayers(application, frame, false);
  FreePreparedEvents(frame);
}

// A position loaded into the running frame; when none can be, the frame
// starts again as it would on a restart.
std::int32_t LoadPositionIntoFrame(ApplicationRecord& application, FrameRecord& frame, RunHeader& header) {
  header.endRequest = 0;
  if (LoadPosition(application, INVALID_HANDLE_VALUE, nullptr)) return 0;
  return RestartFrameRun(application, frame);
}

// Whether a tick is due, and how many cycles this decision runs.
bool TickDue(RunHeader& header, bool topLevel) {
  RunHeaderState& state = *header.state;
  const std::uint32_t elapsed = FramesElapsed();
  const std::uint32_t due = elapsed - state.frameNumber;
  if (state.flags & kRunFixedSpeed) {
    if (state.catchUpTicks > 0) return true;
    if (due == 0) return false;
    state.frameNumber = elapsed;
    const std::uint32_t target = due + state.catchUpTarget;
    std::uint32_t ticks = target - state.cycleCount;
    if (ticks > kMostTicksPerDecision) {
      ticks = kMostTicksPerDecision;
      state.catchUpTarget = state.cycleCount + kMostTicksPerDecision;
    } else {
      state.catchUpTarget = target;
    }
    state.catchUpTicks = std::max<std::uint32_t>(ticks, 1);
    return true;
  }
  if (due == 0 && topLevel) return false;
  state.frameNumber = elapsed;
  state.catchUpTicks = 1;
  return true;
}

void TakeTime(RunHeader& header) {
  RunHeaderState& state = *header.state;
  const std::uint32_t now = SystemCalls().timeGetTime() - state.runStartTime;
  const std::uint32_t duration = now - state.lastCycleTime;
  state.lastCycleTime = now;
  state.lastCycleDuration = duration;
  state.inactivityTime += duration;
  ++state.cycleCount;
  const std::uint32_t multiplier = header.frame ? header.frame->movementTimeMultiplier : 0;
  state.timeFactor = static_cast<double>(multiplier) * duration / 1000.0;
  state.cycleDurations[state.nextCycleDuration] = duration;
  state.nextCycleDuration = (state.nextCycleDuration + 1) % kCycleDurationHistory;
}

// Live, through the recorder that records them, or replayed.
void ReadOrReplayControls(RunHeader& header) {
  RunHeaderState& state = *header.state;
  InputRecorder* recorder = state.recorder;
  if (recorder && state.recorderMode == kRecorderRecording) {
    RecordCycle(*recorder);
  } else if (recorder && state.recorderMode == kRecorderPlayingBack) {
    ReplayCycle(*recorder);
    std::copy_n(recorder->controls, kPlayerCount, header.controls);
  } else {
    ReadPlayerControls(header);
  }
}

void TakeControls(RunHeader& header) {
  RunHeaderState& state = *header.state;
  std::copy_n(header.controls, kPlayerCount, state.previousControls);
  ReadOrReplayControls(header);
  if (state.mouseControlledPlayers) {
    ReadMouseControls(header);
  } else {
    UpdateMousePosition(header);
  }
  const std::uint32_t mask = state.controlMask & state.validPlayersMask;
  for (int player = 0; player < kPlayerCount; ++player) {
    header.controls[player] &= static_cast<std::uint8_t>(mask >> (8 * player));
    state.changedControls[player] = header.controls[player] ^ state.previousControls[player];
  }
}

std::uint32_t Word32(const std::uint8_t (&bytes)[kPlayerCount]) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A change of directions alone raises the player object's control event
// once; a fire button raises it per player, with that player's change.
void RaiseControlEvents(RunHeader& header) {
  RunHeaderState& state = *header.state;
  const std::uint32_t changed = Word32(state.changedControls);
  if (changed == 0) return;
  EventEngine& events = Events();
  if ((Word32(header.controls) & changed & kFireBitsOfAllPlayers) == 0) {
    events.RaiseControlEvent(header, 0);
    return;
  }
  for (int player = 0; player < state.players && player < kPlayerCount; ++player) {
    const std::uint8_t change = state.changedControls[player];
    state.controlEventPlayer = player;
    if (change & 0xF0) {
      state.controlEventChanged = change;
      state.eventCode = static_cast<std::int32_t>(kPlayerControlChanged);
      state.controlEventExtra = -1;
      events.RaiseControlEvent(header, 1);
    } else if (change) {
      state.controlEventChanged = change;
      events.RaiseControlEvent(header, 1);
    }
  }
}

// Objects created ahead of the loop during a routine are visited in this
// cycle: the objects' code counts them in the loop correction.
void RunObjectRoutines(RunHeader& header) {
  RunHeaderState& state = *header.state;
  std::int32_t left = header.liveObjects;
  for (std::int32_t slot = 0; left > 0 && slot < header.objectCapacity; ++slot) {
    const ObjectSlot& entry = header.objects[slot];
    ObjectHeader* object = entry.object;
    if (!object) continue;
    --left;
    object->previousHandled = object->currentHandled;
    object->currentHandled = nullptr;
    if (!entry.frameRoutine) continue;
    state.loopSlot = slot;
    state.loopCorrection = 0;
    entry.frameRoutine(object);
    left += state.loopCorrection;
    state.loopCorrection = 0;
  }
  state.loopSlot = header.objectCapacity;
}

void ResetCycleInputs(RunHeaderState& state) {
  state.lastClick = kNoClick;
  state.menuCommand = 0;
  state.filesDropped = 0;
  ++state.cycleCounter;
}

}  // namespace

bool EndsFrame(std::int32_t request) {
  return request == kEndNextFrame || request == kEndPreviousFrame || request == kEndQuit ||
         request == kEndJump || request == kEndApplication;
}

std::int32_t RunGameCycle(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (state.pauseCount && !JoystickEndsPause(header)) return 0;
  const bool topLevel = !header.application || !header.application->parent;
  if (!state.firstCycleDone) {
    LinkPhysicsAtFirstCycle(header);
    state.firstCycleDone = 1;
  }
  if (!TickDue(header, topLevel)) return ReturnPending(header);

  SwapScratchHalves(state);
  TakeTime(header);
  TakeControls(header);
  RaiseControlEvents(header);
  RunObjectRoutines(header);

  ++state.cycleStamp;
  Events().RunCycleEvents(header);
  DisplayChangedObjects(header);
  DestroyMarkedObjects(header);
  ResetCycleInputs(state);

  // Catch-up cycles leave the screen alone: only the last of a decision's
  // ticks, or one that ends the frame, updates it.
  if (state.catchUpTicks > 0) --state.catchUpTicks;
  if (state.catchUpTicks == 0 || EndRequest(header) != 0) UpdateFrameDisplay(header);
  return ReturnPending(header);
}

std::int32_t RunFrameCycle(ApplicationRecord& application) {
  FrameRecord* frame = application.currentFrame;
  RunHeader* header = frame ? frame->runHeader : nullptr;
  if (!header) return 0;
  application.runFlags |= kRunInGameCycle;
  std::int32_t request = RunGameCycle(*header);
  application.runFlags &= static_cast<std::uint16_t>(~kRunInGameCycle);

  if (!application.parent) {
    if (request == 0) {
      WaitForNextFrame();
      request = EndRequest(*header);
      if (EndsFrame(request) && !application.modalStep) Events().RaiseStoryboardEvent(*header, kFrameEndRequested);
    } else {
      const std::int16_t kept = header->endRequest;
      const std::int32_t keptParameter = header->state->endParameter;
      WaitForNextFrame();
      const std::int32_t now = EndRequest(*header);
      if (now == kEndApplication || now == kEndQuit) {
        request = now;
      } else {
        header->endRequest = kept;
        header->state->endParameter = keptParameter;
      }
    }
  }
  Events().FreeTemporaryStrings(*header);
  if (header->state->flags & kRunFadingIn) ReleaseRunForFadeIn(application, *frame, *header);
  if (header->state->saveRequest == kSaveRequested) {
    header->state->saveRequest = 0;
    SavePosition(*header, INVALID_HANDLE_VALUE);
  }

  if (request == 0 || application.modalStep) return request;
  switch (request) {
    case kEndPause:
      header->endRequest = 0;
      PauseRunningFrame(*header);
      return 0;
    case kEndLoadChosenPosition: {
      // With no file chosen, or none that can be loaded, the frame goes on.
      const std::int32_t index = LoadPositionAtFrameStart(application);
      if (index < 0) {
        header->endRequest = 0;
        return 0;
      }
      if (index != application.currentFrameIndex) {
        header->endRequest = kEndJump;
        header->state->endParameter = index | kJumpToIndex;
        return kEndJump;
      }
      return LoadPositionIntoFrame(application, *frame, *header);
    }
    case kEndLoadPosition:
      return LoadPositionIntoFrame(application, *frame, *header);
    case kEndRestartFrame:
      return RestartFrameRun(application, *frame);
    case kEndApplication:
    case kEndQuit:
      Events().RaiseStoryboardEvent(*header, kApplicationEnding);
      return request;
    default:
      return request;
  }
}

}  // namespace qvx::player
