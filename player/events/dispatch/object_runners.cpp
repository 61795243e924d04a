#include "events/dispatch/object_runners.h"

#include <bit>
#include <cstring>

#include "events/dispatch/extension_strings.h"
#include "events/dispatch/object_parameters.h"
#include "events/dispatch/routine_tables.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"
#include "events/selection/action_iterators.h"
#include "events/selection/condition_walk.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kResultBits = kStateFloatResult | kStateTextResult;

// What a routine is called with, and what its result is compared with.
struct Arguments {
  Word p1 = 0;
  Word p2 = 0;
  std::int16_t comparison = kNoComparison;
  std::int32_t comparedIndex = 0;
  std::int32_t comparedType = kNoReportedType;
  // A compared string as kept, and as the routine was handed it.
  const wchar_t* comparedText = nullptr;
  Word comparedWord = 0;
  std::uint8_t comparisons = 0;  // bit n: parameter n is a comparison
  bool found = true;
};

// Where a record's parameters lie: from after its header to its size.
struct RecordParameters {
  const std::byte* first;
  const std::byte* end;
  std::int8_t count;
};

RecordParameters ParametersOf(std::byte* record, std::size_t headerSize) {
  const std::int16_t size = Load<std::int16_t>(record);
  const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0;
  RecordParameters parameters{record + headerSize, record + std::max(bytes, headerSize),
                              Load<std::int8_t>(record + kRecordParameterCount)};
  if (parameters.end - parameters.first < static_cast<std::ptrdiff_t>(kParameterHeaderSize)) parameters.count = 0;
  return parameters;
}

// The record being run, for the parameter services: its parameters end
// there. Runners nest (a routine may raise events), so each puts back what
// it found.
class CurrentRecord {
 public:
  CurrentRecord(EventState& state, const RecordParameters& parameters, std::byte* action)
      : state_(state), end_(state.parameterEnd), action_(state.currentAction) {
    state.parameterEnd = parameters.end;
    if (action) state.currentAction = action;
  }
  ~CurrentRecord() {
    state_.parameterEnd = end_;
    state_.currentAction = action_;
  }
  CurrentRecord(const CurrentRecord&) = delete;
  CurrentRecord& operator=(const CurrentRecord&) = delete;

 private:
  EventState& state_;
  const std::byte* end_;
  std::byte* action_;
};

// The values of the record's first two parameters when it has one or two.
// A comparison among them makes the routine's result a value to compare;
// of two, the second's code and value count.
Arguments EvaluateArguments(RunHeader& header, std::byte* record, const RecordParameters& parameters,
                            std::int16_t kind) {
  Arguments arguments;
  if (parameters.count != 1 && parameters.count != 2) return arguments;
  const std::byte* parameter = parameters.first;
  for (std::int32_t index = 0; index < parameters.count && parameter; ++index) {
    const ParameterValue value = EvaluateObjectParameter(header, parameter, record, index, kind);
    if (!value.found) {
      arguments.found = false;
      return arguments;
    }
    (index == 0 ? arguments.p1 : arguments.p2) = value.word;
    if (value.comparison != kNoComparison) {
      arguments.comparison = value.comparison;
      arguments.comparedIndex = index;
      arguments.comparedType = value.type;
      arguments.comparedText = value.text;
      arguments.comparedWord = value.word;
      arguments.comparisons |= static_cast<std::uint8_t>(1u << index);
    }
    parameter = NextParameter(parameter, parameters.end);
  }
  return arguments;
}

// Whether the values of the parameters EvaluateArguments evaluates are
// their bytes' alone (IsFixedParameter): the same for every object.
bool ArgumentsFixed(const RecordParameters& parameters) {
  if (parameters.count != 1 && parameters.count != 2) return true;
  const std::byte* parameter = parameters.first;
  for (std::int32_t index = 0; index < parameters.count && parameter; ++index) {
    if (!IsFixedParameter(parameter)) return false;
    parameter = NextParameter(parameter, parameters.end);
  }
  return true;
}

// 8-bit strings in the order of their unsigned bytes.
bool CompareBytes(const char* left, const char* right, std::int32_t code) {
  return CompareIntegers(std::strcmp(left ? left : "", right ? right : ""), 0, code);
}

// The truth of a condition routine's result compared with the kept value,
// for any comparison but integers with integers.
bool CompareOutcome(RunHeader& header, const ObjectHeader& object, Word result, const Arguments& arguments) {
  const RunValue* kept = header.state->events.comparedValues;
  const RunValue& compared = kept[arguments.comparedIndex];
  if (arguments.comparedType == kRunValueText && TakesNarrowStrings(header, object.kind)) {
    const bool keptText = IsText(compared) || (arguments.comparedIndex == 0 && IsText(kept[1]));
    if (keptText) {
      // The kept text, unless the routine's own events replaced it, was
      // narrowed once already as the routine's argument.
      const wchar_t* text = IsText(compared) ? ValueAsString(compared) : kEmptyText;
      const char* narrow = arguments.comparedText && text == arguments.comparedText
                               ? reinterpret_cast<const char*>(arguments.comparedWord)
                               : NarrowTemporaryString(header, text);
      return CompareBytes(reinterpret_cast<const char*>(result), narrow, arguments.comparison);
    }
  }
  RunValue value;
  if (arguments.comparedType == kRunValueText) {
    value = TextValue(result ? reinterpret_cast<const wchar_t*>(result) : kEmptyText);
  } else if (arguments.comparedType == kRunValueDouble) {
    value = DoubleValue(std::bit_cast<float>(static_cast<std::uint32_t>(result)));
  } else {
    value = IntegerValue(static_cast<std::int32_t>(result));
  }
  return CompareValues(value, compared, arguments.comparison);
}

// The truth of a condition routine's result: itself, or its comparison
// with the kept value; integers with integers, the common case, without
// making a value.
inline bool Outcome(RunHeader& header, const ObjectHeader& object, Word result, const Arguments& arguments) {
  if (arguments.comparison == kNoComparison) return static_cast<std::uint32_t>(result) != 0;
  const RunValue& compared = header.state->events.comparedValues[arguments.comparedIndex];
  if (arguments.comparedType != kRunValueText && arguments.comparedType != kRunValueDouble &&
      compared.type == kRunValueInteger) {
    return CompareIntegers(static_cast<std::int32_t>(result), compared.integer, arguments.comparison);
  }
  return CompareOutcome(header, object, result, arguments);
}

std::int32_t ConditionRoutineIndex(const std::byte* record) {
  return kFirstOwnCondition - std::int32_t{Load<std::int16_t>(record + kRecordNumber)};
}

// Calls the condition routine for the object with its arguments and
// compares its result.
inline bool TestWith(RunHeader& header, std::byte* record, const Arguments& arguments, ConditionRoutine routine,
                     ObjectHeader& object, bool triggerForm) {
  if (triggerForm) {
    object.state |= kStateTriggerForm;
  } else {
    object.state &= static_cast<std::uint16_t>(~kStateTriggerForm);
  }
  object.routineIndex = ConditionRoutineIndex(record);
  const Word result = routine(&object, arguments.p1, arguments.p2);
  return Outcome(header, object, result, arguments);
}

}  // namespace

void RunObjectAction(RunHeader& header, std::byte* record, ActionRoutine routine) {
  EventState& state = header.state->events;
  const auto flags = Load<std::uint8_t>(record + kRecordFlags);
  Store(record + kRecordFlags, static_cast<std::uint8_t>(flags & ~kActionFoundNoObject));
  ObjectHeader* object = TakeActionObject(header, Load<std::int16_t>(record + kRecordObjectReference), record);
  if (!object) return;
  const RecordParameters parameters = ParametersOf(record, kActionHeaderSize);
  const CurrentRecord current(state, parameters, record);
  object->parameterCursor = parameters.first;
  const Arguments arguments = EvaluateArguments(header, record, parameters, object->kind);
  if (!arguments.found) return;
  object->routineIndex = Load<std::int16_t>(record + kRecordNumber) - kFirstOwnRoutine;
  routine(object, arguments.p1, arguments.p2);
}

bool TestObjectCondition(RunHeader& header, std::byte* record, ConditionRoutine routine, Word trigger) {
  if (trigger == 0 || trigger == 1) return false;
  ObjectHeader& object = *reinterpret_cast<ObjectHeader*>(trigger);
  const RecordParameters parameters = ParametersOf(record, kConditionHeaderSize);
  const CurrentRecord current(header.state->events, parameters, nullptr);
  object.parameterCursor = parameters.first;
  const bool result =
      TestWith(header, record, EvaluateArguments(header, record, parameters, object.kind), routine, object, true);
  if (result) AddObjectToSelection(header, object);
  return result;
}

bool TestObjectConditionLoop(RunHeader& header, std::byte* record, ConditionRoutine routine) {
  EventState& state = header.state->events;
  std::int32_t started = 0;
  WalkPlace walk = StartConditionWalk(header, Load<std::int16_t>(record + kRecordObjectReference), started);
  ObjectHeader* object = walk.object;
  bool left = false;
  if (object) {
    std::int32_t count = started;
    const RecordParameters parameters = ParametersOf(record, kConditionHeaderSize);
    const CurrentRecord current(state, parameters, nullptr);
    const bool negated = (Load<std::uint8_t>(record + kRecordNegated) & kConditionNegated) != 0;
    // The first object's arguments serve every object when they are fixed;
    // an object's turn then only puts back the compared values they keep.
    const bool fixed = ArgumentsFixed(parameters);
    Arguments arguments;
    bool evaluated = false;
    RunValue keptValues[2];
    for (; object; object = StepConditionWalk(header, walk)) {
      // The fields a routine's turn writes lie on four cache lines of the
      // object: the walk asks for those of the object two steps on (as the
      // chain stands now; a routine that changes it only wastes the hint)
      // while this one's routine runs. In the loop itself: a helper doing
      // nothing but this is found free of effects and its call dropped.
      if (const ObjectHeader* ahead = LinkedObject(header, object->nextSelected)) {
        if (const ObjectHeader* further = LinkedObject(header, ahead->nextSelected)) {
          __builtin_prefetch(further, 1);
          __builtin_prefetch(&further->routineIndex, 1);
          __builtin_prefetch(&further->state, 1);
          __builtin_prefetch(&further->parameterCursor, 1);
        }
      }
      object->parameterCursor = parameters.first;
      if (evaluated && fixed) {
        if (arguments.comparisons & 1u) state.comparedValues[0] = keptValues[0];
        if (arguments.comparisons & 2u) state.comparedValues[1] = keptValues[1];
      } else {
        arguments = EvaluateArguments(header, record, parameters, object->kind);
        evaluated = true;
        keptValues[0] = state.comparedValues[0];
        keptValues[1] = state.comparedValues[1];
      }
      const bool kept = TestWith(header, record, arguments, routine, *object, false) != negated;
      if (kept) continue;
      RemoveFromConditionWalk(walk);
      --count;
    }
    left = count > 0;
  }
  state.walk = walk;  // where the run header's walk would have ended
  return left;
}

void RunObjectExpression(RunHeader& header, ExpressionRoutine routine) {
  EventState& state = header.state->events;
  const std::byte* token = state.token;
  ObjectHeader* object =
      token && static_cast<std::size_t>(state.tokenEnd - token) >= kObjectTokenSize ? GetExpressionObject(header, token)
                                                                                   : nullptr;
  if (!object) {
    CurrentValue(state) = RunValue{};
    return;
  }
  const std::uint16_t saved = object->state & kResultBits;
  object->state &= static_cast<std::uint16_t>(~kResultBits);
  object->routineIndex = EventNumber(Load<std::uint32_t>(token)) - kFirstOwnRoutine;
  const Word result = routine(object, reinterpret_cast<Word>(&state.token));
  RunValue value;
  if (object->state & kStateTextResult) {
    value = TakesNarrowStrings(header, object->kind)
                ? TextValue(WideTemporaryString(header, reinterpret_cast<const char*>(result)))
                : TextValue(result ? reinterpret_cast<const wchar_t*>(result) : kEmptyText);
  } else if (object->state & kStateFloatResult) {
    value = DoubleValue(std::bit_cast<float>(static_cast<std::uint32_t>(result)));
  } else {
    value = IntegerValue(static_cast<std::int32_t>(result));
  }
  object->state = static_cast<std::uint16_t>((object->state & ~kResultBits) | saved);
  CurrentValue(state) = value;
}

}  // namespace qvx::player
