/*
 * Answers conditions on keys, clicks, the mouse, the wheel and the cursor from what the run
 * header's state holds. Clicks come in two forms: the "Received" routines read the trigger
 * parameters of the click being raised, and the "WasLast" ones compare with the cycle's last
 * click. Conditions on objects also change the selection that later parts of the event work on.
 * While mouseControlledPlayers is set, the cursor actions do nothing and the mouse position
 * expressions give 0.
 */
#include "events/system/keyboard_mouse_object.h"

#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/selection/condition_walk.h"
#include "events/selection/object_lists.h"
#include "events/selection/selection_resets.h"
#include "events/special/expression_arguments.h"
#include "events/system/objects_under_mouse.h"
#include "runner/cycle/cursor_display.h"
#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/input_recorder.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kKeyCodes = 256;
// An object parameter's data: the list preparation resolved, then the
// object-info number.
constexpr std::size_t kObjectParameterInfo = 2;
constexpr std::size_t kObjectParameterBytes = 4;

// A 16-bit word of a condition's parameter, or nothing.
bool ParameterWord(const std::byte* record, std::int32_t n, std::int16_t& word) {
  // The word is left as it was when the parameter is too short, so the result must be checked
  // before it is used.
  const std::byte* data = ParameterData(ConditionParameter(record, n), sizeof(std::int16_t));
  if (data) word = Load<std::int16_t>(data);
  return data != nullptr;
}

// A parameter that cannot be read counts as a key that is up, so the negated key conditions then
// hold.
bool KeyOfParameterIsDown(RunHeader& header, const std::byte* record) {
  std::int16_t key = 0;
  return ParameterWord(record, 0, key) && IsKeyDown(header, key);
}

// The mouse in the zone of parameter n: the low 16 bits of its frame
// position as signed values, left and top inside.
bool MouseInZoneOf(RunHeader& header, const std::byte* record, std::int32_t n) {
  // Four words: left, top, right, bottom. Right and bottom lie outside, so a zone from 10 to 20
  // holds x from 10 to 19.
  const std::byte* zone = ParameterData(ConditionParameter(record, n), 4 * sizeof(std::int16_t));
  if (!zone) return false;
  // Cut to 16 bits to match the zone's words: a position of 40000 is compared as -25536.
  const auto x = static_cast<std::int16_t>(header.state->mouseFrame.x);
  const auto y = static_cast<std::int16_t>(header.state->mouseFrame.y);
  return x >= Load<std::int16_t>(zone) && y >= Load<std::int16_t>(zone + 2) && x < Load<std::int16_t>(zone + 4) &&
         y < Load<std::int16_t>(zone + 6);
}

// The click code of parameter 0 equals the click being raised, or the
// last click of the cycle.
bool ClickMatches(const std::byte* record, std::int32_t click) {
  std::int16_t code = 0;
  return ParameterWord(record, 0, code) && code == click;
}
// Has a meaning only while a click trigger is being handled; the loop forms use lastClick instead.
std::int32_t RaisedClick(RunHeader& header) {
  return static_cast<std::int32_t>(header.state->events.triggerParameters[0]);
}

const std::byte* ObjectParameter(const std::byte* record, std::int32_t n) {
  return ParameterData(ConditionParameter(record, n), kObjectParameterBytes);
}

// A wheel movement stamped in cycle 41 is seen in cycle 42 only, so each one holds for a single
// cycle.
bool WheelMovedLastCycle(RunHeader& header) { return header.state->events.wheelCycle + 1 == header.state->cycleCount; }


}  // namespace

bool IsKeyDown(RunHeader& header, std::int32_t key) {
  // Also guards the index into the recorder's key array below.
  if (key < 0 || key >= kKeyCodes) return false;
  const RunHeaderState& state = *header.state;
  // During playback the recorded keys decide alone: the real keyboard and the active window are
  // not asked, and without a recorder no key is down.
  if (state.recorderMode == kRecorderPlayingBack) return state.recorder && state.recorder->keys[key] != 0;
  const Platform& system = SystemCalls();
  // Keys count only while one of the run's three windows is active, so typing in another window
  // does not reach the events.
  const HWND active = system.getActiveWindow();
  if (!active || (active != header.frameWindow && active != header.mainWindow && active != header.topWindow)) {
    return false;
  }
  // The top bit of the key state, its sign, means down. The low bit is the toggle state, which
  // this test ignores.
  return system.getKeyState(key) < 0;
}

bool KeyPressedOnce(RunHeader& header, std::byte* record) {
  const bool negated = IsNegated(record);
  // Word A is not touched while the key is up, so the gap it leaves is what marks the next press
  // as new.
  if (!KeyOfParameterIsDown(header, record)) return negated;
  // The group's word A keeps the last cycle the key was seen down in.
  std::byte* group = header.state->events.currentGroup;
  const std::uint32_t cycle = header.state->cycleCount;
  bool held = false;
  // Pressed in cycle 10 after a gap, the key is new and the condition holds; in cycle 11 the
  // stored 10 makes it held. A second evaluation within the same cycle also finds it held. Without
  // a current group there is nothing to remember, and each evaluation counts as a new press.
  if (group) {
    const auto last = Load<std::uint32_t>(group + kGroupWordA);
    Store(group + kGroupWordA, cycle);
    held = last == cycle || last + 1 == cycle;
  }
  return held == negated;
}

bool KeyIsDown(RunHeader& header, std::byte* record) { return KeyOfParameterIsDown(header, record) != IsNegated(record); }

bool MouseInZone(RunHeader& header, std::byte* record) { return MouseInZoneOf(header, record, 0) != IsNegated(record); }

// The negation is passed down rather than applied to the result, because it also decides whether
// the selection is narrowed. A missing parameter answers false in both forms.
bool MouseOverObject(RunHeader& header, std::byte* record) {
  const std::byte* object = ObjectParameter(record, 0);
  return object && SelectObjectsUnderMouse(header, Load<std::int16_t>(object), IsNegated(record));
}

bool ClickReceived(RunHeader& header, std::byte* record, Word) { return ClickMatches(record, RaisedClick(header)); }
bool ClickWasLast(RunHeader& header, std::byte* record) { return ClickMatches(record, header.state->lastClick); }

// The zone is tested against the mouse position held at the time of evaluation.
bool ClickInZoneReceived(RunHeader& header, std::byte* record, Word) {
  return ClickMatches(record, RaisedClick(header)) && MouseInZoneOf(header, record, 1);
}
bool ClickInZoneWasLast(RunHeader& header, std::byte* record) {
  return ClickMatches(record, header.state->lastClick) && MouseInZoneOf(header, record, 1);
}

bool ClickOnObjectReceived(RunHeader& header, std::byte* record, Word) {
  EventState& events = header.state->events;
  const std::byte* parameter = ObjectParameter(record, 1);
  if (!parameter || !ClickMatches(record, RaisedClick(header)) || !events.clickedObject) return false;
  // The second trigger parameter carries the object-info number of the clicked object.
  const auto clicked = static_cast<std::uint16_t>(events.triggerParameters[1]);
  const std::int16_t list = Load<std::int16_t>(parameter);
  // A different number can still match when the parameter names a qualifier list that includes the
  // clicked object's. The members' reset comes before the object is added, so it cannot drop it.
  if (clicked != Load<std::uint16_t>(parameter + kObjectParameterInfo)) {
    if (!IsInQualifierList(header, static_cast<std::int16_t>(clicked), list)) return false;
    ResetUntouchedMembers(header, list);
  }
  AddObjectToSelection(header, *events.clickedObject);
  return true;
}
// No clicked object is at hand in the loop, so the selection is narrowed to those under the mouse
// now, which may be several.
bool ClickOnObjectWasLast(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ObjectParameter(record, 1);
  return parameter && ClickMatches(record, header.state->lastClick) &&
         SelectObjectsUnderMouse(header, Load<std::int16_t>(parameter), false);
}

// The count works as the system's does: 0 and above is shown, -1 and below hidden.
bool CursorIsShown(RunHeader& header, std::byte* record) {
  return (header.state->cursorDisplayCount >= 0) != IsNegated(record);
}

bool WheelMovedUp(RunHeader& header, std::byte*) {
  return WheelMovedLastCycle(header) && header.state->events.wheelDelta > 0;
}
bool WheelMovedDown(RunHeader& header, std::byte*) {
  return WheelMovedLastCycle(header) && header.state->events.wheelDelta < 0;
}

// While an object moves with the mouse the cursor is the movement's.
void ActionHideCursor(RunHeader& header, std::byte*) {
  // Returns when the cursor is already hidden, so repeating the action every cycle changes
  // nothing.
  if (header.state->mouseControlledPlayers || header.state->cursorDisplayCount < 0) return;
  ForceCursorHidden(header);
}
void ActionShowCursor(RunHeader& header, std::byte*) {
  if (header.state->mouseControlledPlayers || header.state->cursorDisplayCount >= 0) return;
  ForceCursorVisible(header);
}

void MouseXExpression(RunHeader& header) {
  PutInteger(header, header.state->mouseControlledPlayers ? 0 : header.state->mouseFrame.x);
}
void MouseYExpression(RunHeader& header) {
  PutInteger(header, header.state->mouseControlledPlayers ? 0 : header.state->mouseFrame.y);
}
// Unlike the wheel conditions, this does not look at the cycle of the movement.
void WheelDeltaExpression(RunHeader& header) { PutInteger(header, header.state->events.wheelDelta); }

}  // namespace qvx::player
