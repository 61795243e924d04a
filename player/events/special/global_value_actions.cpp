// Actions 3 to 5, 19 and 27 to 38. A text a value takes is copied into the
// table (SetGlobalValue), since the texts expressions give belong to the
// event data or to the per-cycle pool.
#include <optional>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "events/special/global_value_parameters.h"
#include "events/special/global_value_routines.h"
#include "runner/header/run_header_state.h"
#include "runner/state/global_values.h"

namespace qvx::player {

namespace {

std::int32_t ValueIndexOf(RunHeader& header, std::byte* record) {
  return GlobalValueIndex(header, ActionParameter(record, 0));
}

// Parameter 1's result; integer 0 when the record has no such parameter.
RunValue OperandOf(RunHeader& header, std::byte* record) {
  return ParameterNumber(header, ActionParameter(record, 1));
}

// A number changed in place; a value that holds a text is left as it is.
template <typename Constant, typename Read, typename Change>
void ChangeByConstant(RunHeader& header, std::byte* record, Read read, Change change) {
  const std::int32_t index = ValueIndexOf(header, record);
  const std::optional<Constant> constant = read(ActionParameter(record, 1));
  if (!constant) return;
  RunValue* value = GlobalValueSlot(header.application, index);
  if (value && !IsText(*value)) change(*value, *constant);
}

template <typename Constant, typename Read, typename Make>
void SetToConstant(RunHeader& header, std::byte* record, Read read, Make make) {
  const std::int32_t index = ValueIndexOf(header, record);
  const std::optional<Constant> constant = read(ActionParameter(record, 1));
  if (constant) SetGlobalValue(header.application, index, make(*constant));
}

}  // namespace

void SetGlobalValueAction(RunHeader& header, std::byte* record) {
  const std::int32_t index = ValueIndexOf(header, record);
  const RunValue result = OperandOf(header, record);
  SetGlobalValue(header.application, index, result);
}

void SubtractFromGlobalValue(RunHeader& header, std::byte* record) {
  const std::int32_t index = ValueIndexOf(header, record);
  // The operand first: its evaluation may grow the table the value lies in.
  const RunValue result = OperandOf(header, record);
  RunValue* value = GlobalValueSlot(header.application, index);
  if (value) SubtractValueFrom(*value, result);
}

void AddToGlobalValue(RunHeader& header, std::byte* record) {
  const std::int32_t index = ValueIndexOf(header, record);
  const RunValue result = OperandOf(header, record);
  RunValue* value = GlobalValueSlot(header.application, index);
  if (!value) return;
  if (!IsText(*value)) {
    AddValueTo(*value, result);
    return;
  }
  if (!IsText(result)) return;
  // Two texts make a text of the pool, which the table keeps a copy of.
  RunValue sum = *value;
  AddValues(header.state->events, sum, result);
  SetGlobalValue(header.application, index, sum);
}

void SetGlobalStringAction(RunHeader& header, std::byte* record) {
  const std::int32_t index = GlobalStringIndex(header, ActionParameter(record, 0));
  SetGlobalString(header.application, index, ParameterText(header, ActionParameter(record, 1)));
}

void SetGlobalValueToInteger(RunHeader& header, std::byte* record) {
  SetToConstant<std::int32_t>(header, record, FastIntegerConstant, IntegerValue);
}
void SetGlobalValueToDouble(RunHeader& header, std::byte* record) {
  SetToConstant<double>(header, record, FastDoubleConstant, DoubleValue);
}
void AddIntegerToGlobalValue(RunHeader& header, std::byte* record) {
  ChangeByConstant<std::int32_t>(header, record, FastIntegerConstant, AddInteger);
}
void AddDoubleToGlobalValue(RunHeader& header, std::byte* record) {
  ChangeByConstant<double>(header, record, FastDoubleConstant, AddDouble);
}
void SubtractIntegerFromGlobalValue(RunHeader& header, std::byte* record) {
  ChangeByConstant<std::int32_t>(header, record, FastIntegerConstant, SubtractInteger);
}
void SubtractDoubleFromGlobalValue(RunHeader& header, std::byte* record) {
  ChangeByConstant<double>(header, record, FastDoubleConstant, SubtractDouble);
}

}  // namespace qvx::player
