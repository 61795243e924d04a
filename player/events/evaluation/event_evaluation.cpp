/*
 * Walks a prepared list, tests each group's conditions in the frame's event buffer and runs the
 * actions of the groups that hold. EvaluateEventList sets currentGroup and passes the group to
 * EvaluatePlainGroup or EvaluateOrGroup; these reach the actions through RunEventActions, which
 * relies on currentGroup being set. The selection, the current action and the run counters are
 * shared in EventState, so a nested evaluation works on the same fields, and currentGroup and
 * currentAction are put back afterwards. The Raise functions at the end turn an event code into a
 * list and start the walk.
 */
#include "events/evaluation/event_evaluation.h"

#include <algorithm>

#include "events/dispatch/dispatchers.h"
#include "events/records/event_layout.h"
#include "events/records/object_event_codes.h"
#include "events/selection/object_lists.h"
#include "events/selection/scratch_pool.h"
#include "events/selection/selection_resets.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

inline constexpr std::int32_t kListEnd = -1;
// A group's run restrictions (and the swap slice, which comes with them).
inline constexpr std::uint16_t kGroupRestrictions =
    kGroupOnceWhileTrue | kGroupRepeatCount | kGroupEveryInterval | kGroupSwapsPositions;

// Groups store their size negated; widening before the minus keeps even -32768 representable.
std::int32_t GroupSize(const std::byte* group) { return -static_cast<std::int32_t>(Load<std::int16_t>(group)); }
std::uint16_t GroupFlags(const std::byte* group) { return Load<std::uint16_t>(group + kGroupFlags); }
// Read as unsigned, so a count of 200 does not turn negative.
int ConditionCount(const std::byte* group) { return static_cast<std::uint8_t>(group[kGroupConditionCount]); }
int ActionCount(const std::byte* group) { return static_cast<std::uint8_t>(group[kGroupActionCount]); }
std::uint32_t RecordCode(const std::byte* record) { return Load<std::uint32_t>(record + kRecordCode); }
std::uint8_t RecordFlags(const std::byte* record) { return static_cast<std::uint8_t>(record[kRecordFlags]); }
void SetRecordFlags(std::byte* record, std::uint8_t flags) { record[kRecordFlags] = static_cast<std::byte>(flags); }

// The record after this one, or null at the group's end (records were
// accepted when loaded; a size that leads nowhere still ends the walk).
std::byte* NextRecord(std::byte* record, const std::byte* groupEnd) {
  const std::int16_t size = Load<std::int16_t>(record);
  // A size below the header's, zero and negative ones included, would keep the walk in place or
  // send it backwards.
  if (size < static_cast<std::int16_t>(kActionHeaderSize)) return nullptr;
  std::byte* next = record + size;
  // The next record counts only if its whole header fits before the group's end, so its code and
  // flags can be read without leaving the group.
  return next + kActionHeaderSize <= groupEnd ? next : nullptr;
}

// Actions follow the conditions directly, so this steps over as many records as there are
// conditions. The result is null when the chain breaks off early or nothing follows the last
// condition.
std::byte* FirstAction(std::byte* group) {
  const std::byte* end = group + GroupSize(group);
  std::byte* record = group + kEventGroupHeaderSize;
  for (int i = 0; record && i < ConditionCount(group); ++i) record = NextRecord(record, end);
  return record;
}

// Only the first condition is the one the event was raised for, so it alone gets the trigger; the
// others are asked about the present state in loop form.
bool TestCondition(RunHeader& header, std::byte* record, Word trigger, bool first) {
  return first && trigger ? DispatchTriggerCondition(header, record, trigger) : DispatchLoopCondition(header, record);
}

bool IsSeparator(const std::byte* record) {
  const std::uint32_t code = RecordCode(record);
  return code == kOrSeparatorCode || code == kOrFirstFalseSeparatorCode;
}

void EvaluatePlainGroup(RunHeader& header, std::byte* group, Word trigger) {
  EventState& state = header.state->events;
  // A new stamp starts the group with a selection of its own, apart from what the previous group
  // narrowed.
  ++state.selectionStamp;
  state.alternativeFailed = 0;
  const std::byte* end = group + GroupSize(group);
  std::byte* record = group + kEventGroupHeaderSize;
  const int conditions = ConditionCount(group);
  for (int i = 0; i < conditions; ++i) {
    // The first false condition ends the group, so later ones are not tested and their side
    // effects do not happen. A record chain shorter than the condition count also counts as
    // failure.
    if (!record || !TestCondition(header, record, trigger, i == 0)) return;
    record = NextRecord(record, end);
  }
  if (!record && ActionCount(group)) return;
  if (!state.collisionActionsOnly) {
    RunEventActions(header, record);
  } else if (trigger > 1) {
    RunTriggerObjectActions(header, record, *reinterpret_cast<ObjectHeader*>(trigger));
  }
}

// The alternatives of an OR group, from the pair at `pairs`: the pairs
// after them.
const std::int32_t* EvaluateOrGroup(RunHeader& header, std::byte* group, const std::int32_t* pairs, Word trigger) {
  EventState& state = header.state->events;
  ++state.orCounter;
  const bool stopsAtFalse = GroupFlags(group) & kGroupOrStopsAtFalse;
  const std::byte* end = group + GroupSize(group);
  const std::int32_t groupOffset = pairs[0];
  bool anyHeld = false;
  for (; pairs[0] == groupOffset; pairs += 2) {
    ++state.selectionStamp;
    state.alternativeFailed = 0;
    bool held = true;
    // Each alternative starts with a condition that may be the one that fired, so the trigger form
    // is offered anew every time.
    bool first = true;
    const std::int32_t at = pairs[1];
    std::byte* record = at >= 0 && state.eventBuffer + at < end ? state.eventBuffer + at : nullptr;
    // An alternative ends at a separator, at the first action record or at the group's end,
    // whichever comes first.
    for (; record && IsConditionCode(RecordCode(record)) && !IsSeparator(record); record = NextRecord(record, end)) {
      if (TestCondition(header, record, trigger, first)) {
        first = false;
        continue;
      }
      first = false;
      held = false;
      if (stopsAtFalse) break;
      // The alternative's later conditions are tested all the same.
      state.alternativeFailed = 1;
    }
    // When the group stops at a false condition, a failed alternative adds no objects. In the
    // other mode its objects are marked even though it does not count as held.
    if (stopsAtFalse && !held) continue;
    MarkSelectedObjects(header);
    if (stopsAtFalse || !state.alternativeFailed) anyHeld = true;
  }
  state.alternativeFailed = 0;
  if (anyHeld) {
    // The actions need a selection built from the marks alone, without what the last alternative
    // tested left behind.
    ++state.selectionStamp;
    SelectMarkedObjects(header);
    if (std::byte* actions = FirstAction(group)) RunEventActions(header, actions);
  }
  return pairs;
}

// A group that swaps positions takes a slot per object slot of the frame
// for this run; the pool grows rather than leave the run without it.
void TakeSwapSlice(RunHeader& header) {
  EventState& state = header.state->events;
  // A negative capacity would become a huge unsigned size; at 0 or below no space is asked for,
  // and 100 slots ask for 400 bytes.
  const auto slots = static_cast<std::size_t>(std::max(header.objectCapacity, 0));
  state.swapSlice = reinterpret_cast<std::uint32_t*>(TakeScratch(*header.state, slots * sizeof(std::uint32_t)));
  state.swapSliceCursor = state.swapSlice;
  state.swapSliceUsed = 0;
}

// The group's restrictions: false when its actions do not run this time.
bool PassesRestrictions(RunHeader& header, std::byte* group) {
  const std::uint16_t flags = GroupFlags(group);
  RunHeaderState& run = *header.state;
  if (flags & kGroupSwapsPositions) TakeSwapSlice(header);
  if (flags & kGroupOnceWhileTrue) {
    // Only the first of consecutive cycles in which the conditions hold.
    const auto last = Load<std::uint32_t>(group + kGroupWordA);
    // The cycle is stored even when the run is refused, which keeps an unbroken stretch blocked.
    // If the conditions hold in cycles 10, 11, 12 and 14, the actions run in 10 and 14: cycle 11
    // finds 10, 12 finds 11, and 14 finds 12. A second evaluation within one cycle is refused as
    // well.
    Store(group + kGroupWordA, run.cycleCount);
    if (last == run.cycleCount || last + 1 == run.cycleCount) return false;
  }
  if (flags & kGroupRepeatCount) {
    const auto left = Load<std::int32_t>(group + kGroupWordB);
    // A count of 3 lets three runs through, going to 2, 1 and 0, and from then on blocks the
    // group.
    if (left == 0) return false;
    Store(group + kGroupWordB, left - 1);
  }
  if (flags & kGroupEveryInterval) {
    const std::uint32_t t = run.lastCycleTime / 10;
    const auto due = Load<std::uint32_t>(group + kGroupWordB);
    // A due time of 0 means none is set yet, so the first run passes. With interval 50 and
    // lastCycleTime 1234, t is 123 and the next due is 173, reached at 1730. The due time counts
    // from the actual run, so a late run moves the schedule on and is not made up for.
    if (due != 0 && t < due) return false;
    Store(group + kGroupWordB, Load<std::uint32_t>(group + kGroupWordA) + t);
  }
  return true;
}

// Calls every action of the group the predicate picks, as the current
// action.
template <typename Pick>
void RunPickedActions(RunHeader& header, std::byte* group, std::byte* firstAction, Pick&& pick) {
  EventState& state = header.state->events;
  const std::byte* end = group + GroupSize(group);
  std::byte* action = firstAction;
  for (int i = 0; action && i < ActionCount(group); ++i, action = NextRecord(action, end)) {
    if (!pick(action)) continue;
    state.currentAction = action;
    DispatchAction(header, action);
  }
}

// An action run: a fresh run counter, no pass and no repeat asked for yet;
// the current action and the running flag are given back at its end, so
// that a run nested in another's action leaves the outer one as it was.
class ActionRun {
 public:
  // The old values are saved in the initializer list, before the body overwrites the running flag.
  // The destructor then restores them on every way out of the scope.
  explicit ActionRun(EventState& state)
      : state_(state), savedAction_(state.currentAction), wasRunning_(state.actionsRunning) {
    ++state.actionRunCounter;
    state.repeatRequest = 0;
    state.passCounter = 0;
    state.actionsRunning = 1;
  }
  ~ActionRun() {
    state_.actionsRunning = wasRunning_;
    state_.currentAction = savedAction_;
  }
  ActionRun(const ActionRun&) = delete;
  ActionRun& operator=(const ActionRun&) = delete;

 private:
  EventState& state_;
  std::byte* savedAction_;
  std::uint8_t wasRunning_;
};

// Every action of the group but those cleared or held back, then, while
// routines ask for it, passes over the actions that asked.
void RunActionPasses(RunHeader& header, std::byte* group, std::byte* firstAction) {
  EventState& state = header.state->events;
  const ActionRun run(state);
  RunPickedActions(header, group, firstAction, [](std::byte* action) {
    const std::uint8_t flags = RecordFlags(action);
    if (flags & (kRecordClearedAtPreparation | kActionSuppressed)) return false;
    // Clearing the flag before the call means that, if it is set afterwards, this run of the
    // action asked for it.
    SetRecordFlags(action, flags & ~kActionRepeats);
    return true;
  });
  // The request is cleared before each pass, so the loop ends after the first pass in which no
  // routine asks again. If two of five actions ask, the next pass calls those two alone, with
  // passCounter at 1.
  while (state.repeatRequest) {
    ++state.passCounter;
    state.repeatRequest = 0;
    RunPickedActions(header, group, firstAction, [](std::byte* action) {
      const std::uint8_t flags = RecordFlags(action);
      if (!(flags & kActionRepeats) || (flags & kRecordClearedAtPreparation)) return false;
      SetRecordFlags(action, flags & ~kActionRepeats);
      return true;
    });
  }
}

}  // namespace

void RunEventActions(RunHeader& header, std::byte* firstAction) {
  EventState& state = header.state->events;
  std::byte* group = state.currentGroup;
  if (!group || !firstAction) return;
  if ((GroupFlags(group) & kGroupRestrictions) && !PassesRestrictions(header, group)) return;
  RunActionPasses(header, group, firstAction);
  // Reached only when the restrictions let the actions run, and after ActionRun has restored the
  // current action.
  if (state.afterActions) state.afterActions(header);
}

// Narrows the selection to the trigger object, then makes a single pass: restrictions are not
// checked, repeat requests are not followed and afterActions is not called.
void RunTriggerObjectActions(RunHeader& header, std::byte* firstAction, ObjectHeader& trigger) {
  EventState& state = header.state->events;
  std::byte* group = state.currentGroup;
  if (!group || !firstAction || !trigger.objectInfo) return;
  ++state.selectionStamp;
  // The object's position in the objectInfos array serves as its list index, so objectInfo must
  // point into that array.
  const auto index = static_cast<std::int16_t>(trigger.objectInfo - header.state->objectInfos);
  SelectOnlyObject(header, index, trigger);
  const ActionRun run(state);
  RunPickedActions(header, group, firstAction, [&](std::byte* action) {
    const std::int16_t number = EventNumber(RecordCode(action));
    if (number != kActionStop && number != kActionBounce) return false;
    const std::int16_t reference = Load<std::int16_t>(action + kRecordObjectReference);
    bool names = false;
    const ObjectList list = ResolveObjectList(header, reference);
    // An action can name its object directly through list.info or through the members of a
    // qualifier; matching either with the trigger's definition is enough.
    if (list.info) names = list.info->number == trigger.definitionHandle;
    for (const QualifierMember* member = list.first; member != list.last; ++member) {
      names = names || member->number == trigger.definitionHandle;
    }
    return names;
  });
}

void EvaluateEventList(RunHeader& header, const std::int32_t* list, Word trigger) {
  EventState& state = header.state->events;
  // The depth limit stops events that keep raising each other before they exhaust the stack.
  if (!list || !state.eventBuffer || state.evaluationDepth >= kMaxEvaluationDepth) return;
  ++state.evaluationDepth;
  std::byte* savedGroup = state.currentGroup;
  state.collisionActionsOnly = 0;
  const std::int32_t* pairs = list;
  while (pairs[0] != kListEnd) {
    std::byte* group = state.eventBuffer + pairs[0];
    // Read when the walk gets here, so a group switched off by an earlier group's action is
    // already skipped in this evaluation. All its consecutive pairs are passed over, since an OR
    // group has one per alternative.
    if (GroupFlags(group) & kGroupInactive) {
      const std::int32_t skipped = pairs[0];
      while (pairs[0] == skipped) pairs += 2;
      continue;
    }
    state.currentGroup = group;
    // Cleared for each group, so that resets noted for one group are not taken as done for the
    // next.
    std::fill(std::begin(state.kindReset), std::end(state.kindReset), 0u);
    if (GroupFlags(group) & kGroupIsOr) {
      pairs = EvaluateOrGroup(header, group, pairs, trigger);
    } else {
      EvaluatePlainGroup(header, group, trigger);
      pairs += 2;
    }
  }
  // Actions of an outer group may have started this evaluation and still need their own group once
  // it returns.
  state.currentGroup = savedGroup;
  --state.evaluationDepth;
}

// Kinds -1 to -kSystemKinds map to tables 0 upwards, so kind -3 uses table 2. Index 0 is never
// looked up, and an entry of 0 means there is no list, not a list at offset 0.
const std::int32_t* SystemEventList(RunHeader& header, std::int16_t kind, std::int32_t n) {
  const EventState& state = header.state->events;
  if (kind < -kSystemKinds || kind > -1 || n <= 0 || !state.eventLists) return nullptr;
  const int table = -kind - 1;
  if (!state.systemTables[table] || static_cast<std::uint32_t>(n) >= state.systemTableEntries[table]) return nullptr;
  const std::int32_t entry = state.systemTables[table][n];
  return entry ? reinterpret_cast<const std::int32_t*>(state.eventLists + entry) : nullptr;
}

bool TakeSystemEventList(RunHeader& header, std::int16_t kind, std::int32_t n, const std::int32_t*& list) {
  list = SystemEventList(header, kind, n);
  // Just the table entry is cleared; the list stays in place, so the returned pointer can still be
  // evaluated.
  if (list) header.state->events.systemTables[-kind - 1][n] = 0;
  return list != nullptr;
}

const std::int32_t* ObjectEventList(RunHeader& header, const ObjectHeader& object, std::int32_t n) {
  const EventState& state = header.state->events;
  if (!object.eventLists || !object.objectInfo || !state.eventLists || n <= 0) return nullptr;
  // The object's own table carries no length, so the bound comes from its objectInfo.
  if (static_cast<std::uint32_t>(n) >= object.objectInfo->triggerTableEntries) return nullptr;
  const std::int32_t entry = object.eventLists[n];
  return entry ? reinterpret_cast<const std::int32_t*>(state.eventLists + entry) : nullptr;
}

void RaiseSystemEvent(RunHeader& header, std::uint32_t code) {
  // Condition numbers are negative inside a code, so number -2 looks up entry 2.
  EvaluateEventList(header, SystemEventList(header, EventKind(code), -EventNumber(code)), 1);
}

// The unused object parameter gives this the signature of a DeferredCallback, so it can be queued
// as well as called.
void RaiseSystemEventWithCode(RunHeader& header, ObjectHeader*, std::uint32_t code) {
  header.state->eventCode = static_cast<std::int32_t>(code);
  header.state->events.triggerExtra = 0;
  const std::int32_t* list = SystemEventList(header, EventKind(code), -EventNumber(code));
  if (list && list[0] != kListEnd) EvaluateEventList(header, list, 1);
}

void RaiseObjectEvent(RunHeader& header, ObjectHeader* object, std::uint32_t code) {
  if (!object) return;
  header.state->eventCode = static_cast<std::int32_t>(code);
  EvaluateEventList(header, ObjectEventList(header, *object, -EventNumber(code)), reinterpret_cast<Word>(object));
}

}  // namespace qvx::player
