/*
 * Registers objects for named loops and answers events about the loop being run. The actions add
 * entries to the event state and set RunObjectLoops as its afterActions function. The conditions
 * and the expression then read two entries from the same state, the current and the paired one,
 * either of which may be null. A condition that holds narrows the selection to the loop's object.
 */
#include "events/object_state/loop_routines.h"

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/object_state/object_loops.h"
#include "events/preparation/named_loops.h"
#include "events/selection/action_iterators.h"
#include "events/selection/object_lists.h"
#include "events/selection/selection_resets.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// An object parameter's data: its list reference, then its object-info
// number.
constexpr std::size_t kObjectParameterInfo = 2;

std::int16_t RecordObjectInfo(const std::byte* record) { return Load<std::int16_t>(record + kRecordObjectInfo); }

// A loop name: the text of a lone string constant as it stands, else the
// expression's result; the empty string for anything but a string.
const wchar_t* LoopName(RunHeader& header, const std::byte* parameter) {
  if (!parameter) return kEmptyText;
  // The stored size counts the parameter's header as well, so a constant is looked for only if
  // data follows it, and the header's size is taken off the length.
  const std::int16_t size = Load<std::int16_t>(parameter);
  if (size > static_cast<std::int16_t>(kParameterHeaderSize)) {
    auto* data = const_cast<std::byte*>(parameter + kParameterHeaderSize);
    if (const wchar_t* name = ConstantName(data, static_cast<std::size_t>(size) - kParameterHeaderSize)) return name;
  }
  if (!IsExpressionParameter(ParameterCodeOf(parameter))) return ParameterText(header, parameter);
  return EvaluateParameterString(header, parameter);
}

bool Register(RunHeader& header, const wchar_t* name, const ObjectHeader& object, std::int16_t objectInfo) {
  EventState& state = header.state->events;
  // The afterActions function is set only when an entry was added, and the result lets the paired
  // action stop early.
  if (!AddObjectToLoop(state, name, object, objectInfo)) return false;
  state.afterActions = RunObjectLoops;
  return true;
}

// The step of an entry brought into its objects.
std::int32_t StepOf(const ObjectLoop& entry) {
  // The count must be above 0, which callers check first. C++ remainders keep the sign of the
  // index, so with 3 objects index 7 gives 1, while -1 gives -1 and is raised to 2.
  const std::int32_t step = entry.index % entry.count;
  return step < 0 ? step + entry.count : step;
}

}  // namespace

void ActionRunObjectLoop(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  Register(header, LoopName(header, ActionParameter(record, 0)), *object, RecordObjectInfo(record));
}

void ActionRunPairedObjectLoop(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  // The name is parameter 1 here, as parameter 0 names the second object. Both objects are
  // registered under the same name, the second only if the first was accepted.
  const wchar_t* name = LoopName(header, ActionParameter(record, 1));
  if (!Register(header, name, *object, RecordObjectInfo(record))) return;
  const std::byte* data = ParameterData(ActionParameter(record, 0), 2 * sizeof(std::int16_t));
  if (!data) return;
  // The second object's further instances do not repeat the action.
  header.state->events.emptyMeansNone = 1;
  bool more = false;
  if (ObjectHeader* other = GetActionObjectOfList(header, Load<std::int16_t>(data), more)) {
    Register(header, name, *other, Load<std::int16_t>(data + kObjectParameterInfo));
  }
}

bool OnObjectLoop(RunHeader& header, std::byte* record, Word trigger) {
  // The trigger word carries the object's address; 0 and 1 stand for no object.
  ObjectHeader* object = trigger > 1 ? reinterpret_cast<ObjectHeader*>(trigger) : nullptr;
  if (!object) return false;
  const EventState& state = header.state->events;
  const ObjectLoop* current = state.currentObjectLoop;
  const ObjectLoop* paired = state.pairedObjectLoop;
  if (!current && !paired) return false;
  const wchar_t* name = LoopName(header, ConditionParameter(record, 0));
  // Either entry may match the name. The selection is changed only after this test, so a failed
  // condition leaves it alone.
  if (!(current && SameLoopName(name, current->name)) && !(paired && SameLoopName(name, paired->name))) return false;
  SelectOnlyObject(header, RecordList(record), *object);
  return true;
}

bool IsInObjectLoop(RunHeader& header, std::byte* record) {
  const EventState& state = header.state->events;
  const ObjectLoop* entries[] = {state.currentObjectLoop, state.pairedObjectLoop};
  if (!entries[0] && !entries[1]) return false;
  const wchar_t* name = LoopName(header, ConditionParameter(record, 0));
  const std::int16_t objectInfo = RecordObjectInfo(record);
  ObjectHeader* candidate = nullptr;
  // The paired entry comes last, so when both entries match the name and object number, its object
  // replaces the current entry's.
  for (const ObjectLoop* entry : entries) {
    if (!entry || entry->count <= 0 || entry->objectInfo != objectInfo || !SameLoopName(name, entry->name)) continue;
    // The index is wrapped into the entry's objects, and an entry that yields no object there does
    // not erase an earlier candidate.
    if (ObjectHeader* object = LoopObjectAt(header, *entry, StepOf(*entry))) candidate = object;
  }
  if (!candidate) return false;
  SelectOnlyObject(header, RecordList(record), *candidate);
  return true;
}

void ExpressionLoopIndex(RunHeader& header) {
  EventState& state = header.state->events;
  const std::byte* data = CurrentTokenData(state, kObjectTokenSize - kTokenHeaderSize);
  ObjectHeader* object = data ? GetExpressionObject(header, state.token) : nullptr;
  std::int32_t result = 0;
  if (object) {
    const std::int16_t tokenInfo = Load<std::int16_t>(data);
    const auto answers = [&](const ObjectLoop* entry) {
      if (!entry || entry->count <= 0) return false;
      // A loop registered with a number of 0 or more is matched by the object's definition; a
      // negative number is matched against the one stored in the token.
      return entry->objectInfo >= 0 ? entry->objectInfo == object->definitionHandle : entry->objectInfo == tokenInfo;
    };
    if (answers(state.currentObjectLoop)) {
      // The current entry is asked first and gives its index as it stands; the paired entry gives
      // its wrapped step, so index 4 over 3 objects reads as 1. If neither answers, the result
      // stays 0.
      result = state.currentObjectLoop->index;
    } else if (answers(state.pairedObjectLoop)) {
      result = StepOf(*state.pairedObjectLoop);
    }
  }
  CurrentValue(state) = IntegerValue(result);
}

}  // namespace qvx::player
