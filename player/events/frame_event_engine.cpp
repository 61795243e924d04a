/*
 * Connects the event engine's interface to the prepared events of the running frame. Calls that
 * bring a run header are handed to the functions that prepare, evaluate or free the events. Window
 * triggers bring none, so they ask TriggerTarget for the current header and do nothing when it
 * refuses. A trigger first writes its parameters into the shared event state and then raises its
 * condition, so that they are in place while the events run.
 */
#include "events/frame_event_engine.h"

#include "events/evaluation/cycle_events.h"
#include "events/evaluation/event_evaluation.h"
#include "events/evaluation/window_triggers.h"
#include "events/expressions/temporary_strings.h"
#include "events/preparation/prepared_events.h"
#include "events/records/event_layout.h"
#include "events/records/event_walkers.h"
#include "runner/cycle/frame_pause.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Condition numbers are negative; EventCode combines one with an object kind into the code that is
// raised.
inline constexpr std::int16_t kConditionMenuCommand = -14;
inline constexpr std::int16_t kConditionCloseRequest = -21;
inline constexpr std::int16_t kConditionKeyPressed = -9;
inline constexpr std::int16_t kConditionWheelUp = -11;
inline constexpr std::int16_t kConditionWheelDown = -12;
// As the pause's end key, this value lets whichever key is pressed end the pause.
inline constexpr std::int32_t kAnyKey = -1;

// The run header the window triggers act on: the current frame's, with
// its events prepared; `paused` too when the trigger acts while paused.
RunHeader* TriggerTarget(bool whilePaused = false) {
  RunHeader* header = Globals().runHeader;
  // The tests run from the outside in, as each pointer is needed to read the next. Between frames,
  // or before preparation, a trigger is dropped, not queued.
  if (!header || !header->state || !header->frame || !header->frame->eventsPrepared) return nullptr;
  if (header->state->pauseCount && !whilePaused) return nullptr;
  return header;
}

}  // namespace

void FrameEventEngine::RaiseStoryboardEvent(RunHeader& header, std::uint32_t code) { RaiseSystemEvent(header, code); }

void FrameEventEngine::RaiseControlEvent(RunHeader& header, std::int32_t argument) {
  // The list is looked up by the condition's negated number and evaluated directly, so that the
  // argument can be passed along.
  EvaluateEventList(header, SystemEventList(header, EventKind(kPlayerControlChanged), -EventNumber(kPlayerControlChanged)),
                    argument);
}

// The qualified name is needed: inside the class the plain name finds this member first, and the
// call would recurse without end.
void FrameEventEngine::RunCycleEvents(RunHeader& header) { qvx::player::RunCycleEvents(header); }

void FrameEventEngine::FreeTemporaryStrings(RunHeader& header) {
  // The header's state must be set, since it is read without a test.
  qvx::player::FreeTemporaryStrings(header.state->events);
}

void FrameEventEngine::ScanEventsForFrameOptions(ApplicationRecord&, FrameRecord& frame) {
  qvx::player::ScanEventsForFrameOptions(frame);
}

std::int16_t FrameEventEngine::PrepareFrameEvents(RunHeader& header) { return qvx::player::PrepareFrameEvents(header); }

void FrameEventEngine::FreeEventLists(RunHeader& header) { qvx::player::FreeEventLists(header); }

void FrameEventEngine::ResetPreparedEvents(RunHeader& header) { qvx::player::ResetPreparedEvents(header); }

const std::int32_t* FrameEventEngine::EventListTableOf(RunHeader& header, const ObjectInfo& info) {
  return TriggerTableOf(header, info);
}

void FrameEventEngine::RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) {
  RaiseObjectEvent(header, &object, EventCode(condition, object.kind));
}

// Returns true when something set cancelRequest while the events ran, and false when there is no
// frame to ask.
bool FrameEventEngine::RaiseMenuCommandEvent(std::uint16_t command, std::uint16_t value) {
  RunHeader* header = TriggerTarget();
  if (!header) return false;
  EventState& state = header->state->events;
  state.triggerParameters[0] = command;
  state.menuValue = value;
  // Cleared before raising, or a request left by an earlier trigger would be returned as this
  // one's answer.
  state.cancelRequest = 0;
  RaiseSystemEvent(*header, EventCode(kConditionMenuCommand, kSpecialKind));
  return state.cancelRequest != 0;
}

bool FrameEventEngine::RaiseCloseRequestEvent() {
  RunHeader* header = TriggerTarget();
  if (!header) return false;
  EventState& state = header->state->events;
  // Stamped before the raise, so events evaluated during it already find the current cycle.
  state.closeRequestCycle = header->state->cycleCount;
  state.cancelRequest = 0;
  RaiseSystemEvent(*header, EventCode(kConditionCloseRequest, kSpecialKind));
  return state.cancelRequest != 0;
}

void FrameEventEngine::RaiseKeyPressedEvent(std::uint32_t key) {
  // Paused frames are accepted here, because a key press is what can end the pause.
  RunHeader* header = TriggerTarget(true);
  if (!header) return;
  RunHeaderState& run = *header->state;
  if (run.pauseCount) {
    // A key other than the awaited one leaves the frame paused and raises nothing.
    if (run.pauseEndKey != kAnyKey && static_cast<std::uint32_t>(run.pauseEndKey) != key) return;
    // The frame resumes and the cycle is noted before the event is raised. The return then keeps
    // the key that ended the pause from also raising the key-pressed condition.
    ResumeRunningFrame(*header);
    run.pauseEndedCycle = static_cast<std::int32_t>(run.cycleCount);
    RaiseSystemEvent(*header, kPauseEndedByJoystick);
    return;
  }
  // Reached outside a pause, so keys pressed during one do not restart the inactivity count here.
  run.inactivityTime = 0;
  run.events.triggerParameters[0] = static_cast<Word>(key);
  RaiseSystemEvent(*header, EventCode(kConditionKeyPressed, kKeyboardMouseKind));
}

void FrameEventEngine::RaiseMouseClickEvents(UINT message) {
  if (RunHeader* header = TriggerTarget()) qvx::player::RaiseMouseClickEvents(*header, message);
}

void FrameEventEngine::RaiseMouseWheelEvent(WPARAM wheel) {
  RunHeader* header = TriggerTarget();
  if (!header) return;
  EventState& state = header->state->events;
  state.wheelCycle = header->state->cycleCount;
  // Windows puts the signed wheel movement in the high word. 0xFF880000 shifted gives 0xFF88,
  // which is -120 as 16 bits, a turn down; without the narrowing it would read as 65416.
  state.wheelDelta = static_cast<std::int16_t>(static_cast<std::uint32_t>(wheel) >> 16);
  RaiseSystemEvent(*header, EventCode(state.wheelDelta < 0 ? kConditionWheelDown : kConditionWheelUp, kKeyboardMouseKind));
}

void FrameEventEngine::RaiseFilesDroppedEvent(HDROP files) {
  if (RunHeader* header = TriggerTarget()) qvx::player::RaiseFilesDroppedEvent(*header, files);
}

void FrameEventEngine::ResetInactivityCounter() {
  // While the frame is paused there is no target, and the counter keeps its value.
  if (RunHeader* header = TriggerTarget()) header->state->inactivityTime = 0;
}

}  // namespace qvx::player
