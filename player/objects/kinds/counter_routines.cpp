// The counter kind's actions, condition and expressions.
#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "events/records/event_layout.h"
#include "events/selection/action_iterators.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/kind_routines.h"
#include "objects/object_instances.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// When BeginObjectAction gives no object, `apply` is not called, so the parameter is not evaluated
// either.
template <typename Apply>
void WithCounter(RunHeader& header, std::byte* record, Apply&& apply) {
  if (ObjectHeader* object = BeginObjectAction(header, record)) apply(*object);
}

// The parameter's value, promoted to the counter's type.
RunValue PromotedParameter(RunHeader& header, std::byte* record, ObjectHeader& object) {
  // Promotion works both ways: an integer parameter becomes a double for a double counter, and a
  // double parameter turns an integer counter into a double one.
  RunValue value = ParameterNumber(header, ActionParameter(record, 0));
  PromoteCounterValue(object, value);
  return value;
}

void ChangeBy(RunHeader& header, std::byte* record, bool add) {
  WithCounter(header, record, [&](ObjectHeader& object) {
    // The parameter comes before the counter's value is read, because it may change the counter's
    // type. Adding 0.5 to an integer 5 first makes the counter 5.0, and the sum 5.5 is then stored
    // as a double.
    const RunValue change = PromotedParameter(header, record, object);
    RunValue value = CounterValue(object);
    if (add) {
      AddValueTo(value, change);
    } else {
      SubtractValueFrom(value, change);
    }
    // The result is clamped here: adding 30 to 80 with a maximum of 100 stores 100.
    SetCounterValue(object, value);
  });
}

void SetBound(RunHeader& header, std::byte* record, bool maximum) {
  WithCounter(header, record, [&](ObjectHeader& object) {
    // The bound is taken as an integer even for a double counter, and both copies of it are set so
    // that they stay equal.
    const std::int32_t bound = ParameterInteger(header, ActionParameter(record, 0));
    CounterFields& fields = CounterOf(object);
    (maximum ? fields.maximum : fields.minimum) = bound;
    (maximum ? fields.maximumDouble : fields.minimumDouble) = bound;
    // Setting the value to itself forces it into the new range: 80 becomes 50 when the maximum
    // drops to 50.
    SetCounterValue(object, CounterValue(object));
    // A redisplay is needed even if the value stayed the same, because bars and image lists depend
    // on the range. At value 50 from a minimum of 0, raising the maximum from 100 to 200 halves
    // the bar.
    RedisplayObject(&object);
  });
}

// A colour parameter: an expression (code 22), else the colour it stores.
COLORREF ColourParameter(RunHeader& header, const std::byte* parameter) {
  // A missing parameter gives colour 0, which is black, as does one too short to hold four bytes.
  if (!parameter) return 0;
  if (ParameterCodeOf(parameter) == kParameterExpression)
    return static_cast<COLORREF>(ParameterInteger(header, parameter));
  const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
  return data ? Load<std::uint32_t>(data) : 0;
}

void SetColour(RunHeader& header, std::byte* record, bool second) {
  WithCounter(header, record, [&](ObjectHeader& object) {
    CounterFields& fields = CounterOf(object);
    (second ? fields.colour2 : fields.colour1) = ColourParameter(header, ActionParameter(record, 0));
    // The redisplay is asked for whether or not the colour differs from the old one.
    RedisplayObject(&object);
  });
}


// Expression results are handed over through the evaluator's current value, not returned.
void Put(RunHeader& header, RunValue value) { CurrentValue(header.state->events) = value; }

}  // namespace

void ActionSetCounterValue(RunHeader& header, std::byte* record) {
  // The parameter is promoted while the arguments are evaluated, so SetCounterValue already sees
  // the counter's final type when it picks the range and the storage.
  WithCounter(header, record,
              [&](ObjectHeader& object) { SetCounterValue(object, PromotedParameter(header, record, object)); });
}
void ActionAddToCounter(RunHeader& header, std::byte* record) { ChangeBy(header, record, true); }
void ActionSubtractFromCounter(RunHeader& header, std::byte* record) { ChangeBy(header, record, false); }
void ActionSetCounterMinimum(RunHeader& header, std::byte* record) { SetBound(header, record, false); }
void ActionSetCounterMaximum(RunHeader& header, std::byte* record) { SetBound(header, record, true); }
void ActionSetCounterColour1(RunHeader& header, std::byte* record) { SetColour(header, record, false); }
void ActionSetCounterColour2(RunHeader& header, std::byte* record) { SetColour(header, record, true); }

bool CompareCounterValue(RunHeader& header, std::byte* record) {
  const std::byte* parameter = ConditionParameter(record, 0);
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  // The comparison code sits in the first two bytes of the parameter's data. The -1 is only a
  // filler, since the test below turns every instance down when there is no data.
  const std::int16_t code = data ? Load<std::int16_t>(data) : -1;
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    if (!data) return false;
    // The expression is evaluated again for each instance tested.
    const RunValue right = EvaluateParameterExpression(header, parameter);
    // A text result matches no instance, whatever the comparison code.
    return !IsText(right) && CompareValues(CounterValue(object), right, code);
  });
}
// The trigger form runs the same test and ignores its extra word.
bool CompareCounterValueTrigger(RunHeader& header, std::byte* record, Word) {
  return CompareCounterValue(header, record);
}

void ExpressionCounterValue(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  // With no current object the expression still has to leave a result, so it gives an integer 0.
  Put(header, object ? CounterValue(*object) : IntegerValue(0));
}
void ExpressionCounterMinimum(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  if (!object) return Put(header, IntegerValue(0));
  const CounterFields& fields = CounterOf(*object);
  // The bound is given in the type of the counter's value: a minimum of 0 reads as an integer 0
  // until the counter is promoted, and as 0.0 afterwards.
  Put(header, fields.value.type == kRunValueDouble ? DoubleValue(fields.minimumDouble) : IntegerValue(fields.minimum));
}
void ExpressionCounterMaximum(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  if (!object) return Put(header, IntegerValue(0));
  const CounterFields& fields = CounterOf(*object);
  // The double copy is used once the value is a double, as for the minimum.
  Put(header, fields.value.type == kRunValueDouble ? DoubleValue(fields.maximumDouble) : IntegerValue(fields.maximum));
}
void ExpressionCounterColour1(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  // The colour's 32 bits are passed on as a signed integer, the form in which ColourParameter
  // takes a colour from an expression.
  Put(header, IntegerValue(object ? static_cast<std::int32_t>(CounterOf(*object).colour1) : 0));
}
void ExpressionCounterColour2(RunHeader& header) {
  const ObjectHeader* object = CurrentTokenObject(header);
  Put(header, IntegerValue(object ? static_cast<std::int32_t>(CounterOf(*object).colour2) : 0));
}

}  // namespace qvx::player
