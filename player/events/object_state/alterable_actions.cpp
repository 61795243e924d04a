/*
 * Carries out the actions that change an object's alterable values, flags and strings. Each action
 * gets its object from BeginObjectAction and stops if there is none, then reads an index or flag
 * number from parameter 0 and, where it needs one, an operand from parameter 1. ChangeValue and
 * ChangeFlag hold that common course and take the actual change as a function. LoneConstant spares
 * a parameter that is a single constant the full evaluation. ActionSpreadValue differs in keeping
 * its running number inside the event record between passes.
 */
#include "events/object_state/alterable_actions.h"

#include <cstdint>

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/owned_values.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Records beyond the index that a value set past the count adds.
constexpr std::int64_t kValuesGrowth = 10;
// The index parameters' expression forms; any other code holds the index
// as a 16-bit constant.
constexpr std::int16_t kValueIndexExpression = 53;
constexpr std::int16_t kStringIndexExpression = 62;

// The parameter's code decides how its bytes are read: as an expression to evaluate, or as a
// 16-bit constant. Without data the index is 0.
std::int32_t IndexParameter(RunHeader& header, const std::byte* parameter, std::int16_t expressionCode) {
  if (parameter && ParameterCodeOf(parameter) == expressionCode) {
    return ValueAsInteger(EvaluateParameterExpression(header, parameter));
  }
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  return data ? Load<std::int16_t>(data) : 0;
}

// The record at the index, the array grown to index + 10 records when the
// index lies past it; null for a negative index, an object without
// values, or a growth that failed.
RunValue* ValueRecord(ObjectHeader& object, std::int32_t index) {
  // With 3 values and index 5, growth to 15 records is asked for, so the next few higher indexes
  // need none. The pointer returned leads into the array and should not be kept across another
  // growth.
  ObjectValues* part = ValuesOf(&object);
  if (!part || index < 0) return nullptr;
  if (index >= part->valueCount || !part->values) {
    // The sum is made in 64 bits, as an index near 2147483647 plus 10 would overflow 32.
    if (!GrowObjectValues(part, std::int64_t{index} + kValuesGrowth)) return nullptr;
  }
  return part->values + index;
}

// The value of parameter 1: a lone constant without evaluation.
RunValue ValueParameter(RunHeader& header, const std::byte* parameter) {
  // A missing parameter counts as the integer 0. Double constants are accepted here, since a value
  // can hold either type.
  RunValue value{};
  if (!parameter) return IntegerValue(0);
  if (LoneConstant(parameter, true, value)) return value;
  return EvaluateParameterExpression(header, parameter);
}

template <typename Change>
void ChangeValue(RunHeader& header, std::byte* record, Change&& change) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  const std::int32_t index = IndexParameter(header, ActionParameter(record, 0), kValueIndexExpression);
  // Ends the action before the operand is evaluated, so a negative index or an object without
  // values costs no evaluation.
  if (index < 0 || !ValuesOf(object)) return;
  const RunValue value = ValueParameter(header, ActionParameter(record, 1));
  // The record is looked up after the operand is evaluated, so no pointer into the array is held
  // while an expression runs.
  if (RunValue* stored = ValueRecord(*object, index)) change(*stored, value);
}

// The flag number: a lone integer constant as it stands, else the
// parameter's integer.
std::int32_t FlagNumber(RunHeader& header, const std::byte* parameter) {
  RunValue value{};
  // LoneConstant expects the layout of an expression parameter, so the code is checked first.
  // Double constants are refused here, because the integer field is what gets returned; they go on
  // to ParameterInteger.
  if (parameter && IsExpressionParameter(ParameterCodeOf(parameter)) && LoneConstant(parameter, false, value)) {
    return value.integer;
  }
  return ParameterInteger(header, parameter);
}

template <typename Change>
void ChangeFlag(RunHeader& header, std::byte* record, Change&& change) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  ObjectValues* part = ValuesOf(object);
  if (!part) return;
  const std::int32_t n = FlagNumber(header, ActionParameter(record, 0));
  // The mask keeps the shift within 0 to 31, as a larger or negative one is undefined. Flag 33
  // therefore changes bit 1, and flag -1 bit 31.
  part->alterableFlags = change(part->alterableFlags, std::uint32_t{1} << (n & 31));
}

}  // namespace

bool LoneConstant(const std::byte* parameter, bool doubles, RunValue& value) {
  const std::int16_t size = Load<std::int16_t>(parameter);
  // The parameter must be long enough for one token header before any token is read.
  if (size < static_cast<std::int16_t>(kExpressionTokens + kTokenHeaderSize)) return false;
  const std::byte* token = parameter + kExpressionTokens;
  const std::byte* end = parameter + size;
  const auto code = Load<std::uint32_t>(token);
  // Zero bytes marks a token that is not an accepted constant, which the test below turns into
  // false.
  const std::size_t bytes = code == kTokenIntegerConstant ? sizeof(std::int32_t)
                            : code == kTokenDoubleConstant && doubles ? sizeof(double)
                                                                      : 0;
  const std::int16_t tokenSize = Load<std::int16_t>(token + kTokenSize);
  // The token must have room for its value; this minimum also guarantees that the step to the next
  // token moves forward.
  if (!bytes || tokenSize < static_cast<std::int16_t>(kTokenHeaderSize + bytes)) return false;
  const std::byte* next = token + tokenSize;
  // A token size reaching past the parameter makes this difference negative, so it fails here too,
  // before the next code is loaded.
  if (end - next < static_cast<std::ptrdiff_t>(sizeof(std::uint32_t))) return false;
  // What follows ends the expression unless it is an operator.
  const auto following = Load<std::int32_t>(next);
  if (following > 0 && following <= static_cast<std::int32_t>(kLastOperator)) return false;
  // Written just on success; after false the caller's value is as it was.
  value = code == kTokenIntegerConstant ? IntegerValue(Load<std::int32_t>(token + kTokenHeaderSize))
                                        : DoubleValue(Load<double>(token + kTokenHeaderSize));
  return true;
}

void ActionSetValue(RunHeader& header, std::byte* record) {
  ChangeValue(header, record, [](RunValue& stored, const RunValue& value) { StoreValue(stored, value); });
}
void ActionAddToValue(RunHeader& header, std::byte* record) {
  ChangeValue(header, record, [](RunValue& stored, const RunValue& value) { AddValueTo(stored, value); });
}
void ActionSubtractFromValue(RunHeader& header, std::byte* record) {
  ChangeValue(header, record, [](RunValue& stored, const RunValue& value) { SubtractValueFrom(stored, value); });
}

// Gives consecutive integers over successive passes of the action: with a start of 5, passes 0, 1
// and 2 store 5, 6 and 7. The start is evaluated on pass 0, and later passes add 1 to the number
// kept in the record.
void ActionSpreadValue(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  const std::int32_t index = IndexParameter(header, ActionParameter(record, 0), kValueIndexExpression);
  if (index < 0) return;
  // The running value lives in the record's third parameter.
  const std::byte* counter = ParameterData(ActionParameter(record, 2), sizeof(std::int32_t));
  if (!counter) return;
  // The parameter lookup gives a read-only pointer; its offset from the record yields the writable
  // address of the same bytes.
  std::byte* running = record + (counter - record);
  std::int32_t value = 0;
  if (header.state->events.passCounter == 0) {
    value = ParameterInteger(header, ActionParameter(record, 1));
  } else {
    // Added unsigned, so 2147483647 wraps to -2147483648 instead of overflowing.
    value = static_cast<std::int32_t>(Load<std::uint32_t>(running) + 1u);
  }
  // Saved before the object's value is looked up, so the count advances even if this object has no
  // record to store into.
  Store(running, value);
  if (RunValue* stored = ValueRecord(*object, index)) StoreValue(*stored, IntegerValue(value));
}

void ActionSetFlagOn(RunHeader& header, std::byte* record) {
  ChangeFlag(header, record, [](std::uint32_t flags, std::uint32_t bit) { return flags | bit; });
}
void ActionSetFlagOff(RunHeader& header, std::byte* record) {
  ChangeFlag(header, record, [](std::uint32_t flags, std::uint32_t bit) { return flags & ~bit; });
}
void ActionToggleFlag(RunHeader& header, std::byte* record) {
  ChangeFlag(header, record, [](std::uint32_t flags, std::uint32_t bit) { return flags ^ bit; });
}

void ActionSetAlterableString(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  // String indexes have their own expression code. With the code for values, an index expression
  // would be misread as a 16-bit constant.
  const std::int32_t index = IndexParameter(header, ActionParameter(record, 0), kStringIndexExpression);
  SetAlterableString(object, index, ParameterText(header, ActionParameter(record, 1)));
}

}  // namespace qvx::player
