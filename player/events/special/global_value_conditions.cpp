// Conditions -8, -20 and -28 to -39.
#include <optional>
#include <type_traits>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/special/global_value_parameters.h"
#include "events/special/global_value_routines.h"
#include "runner/state/global_values.h"

namespace qvx::player {

namespace {

// The comparison code of a comparison parameter; -1, which nothing
// satisfies, when it has none.
std::int32_t ComparisonOf(const std::byte* parameter) {
  // The parameter's data opens with the comparison code, ahead of the expression's tokens, so one
  // parameter carries both the comparison and the operand.
  const std::byte* data = ParameterData(parameter, sizeof(std::int16_t));
  return data ? Load<std::int16_t>(data) : -1;
}

// Value n of a fast form against its constant, as CompareValues types
// them: integers as integers, a double on either side as doubles, a text
// against a number never.
template <typename Constant, typename Read>
bool CompareWithConstant(RunHeader& header, std::byte* record, std::int32_t comparison, Read read) {
  // The index comes first because it may be an expression to evaluate. The constant is read in
  // place and evaluates nothing, so no evaluation can move the table while the reference to the
  // value is held below.
  const std::int32_t index = GlobalValueIndex(header, ConditionParameter(record, 0));
  const std::optional<Constant> constant = read(ConditionParameter(record, 1));
  if (!constant) return false;
  const RunValue& value = GetGlobalValue(header.application, index);
  // The constant keeps its own type on the way into CompareValues: an integer value 2 against the
  // constant 2.5 is compared as doubles, not with 2.5 cut to 2.
  if constexpr (std::is_same_v<Constant, double>) {
    return CompareValues(value, DoubleValue(*constant), comparison);
  } else {
    return CompareValues(value, IntegerValue(*constant), comparison);
  }
}

}  // namespace

bool CompareGlobalValue(RunHeader& header, std::byte* record) {
  const std::int32_t index = GlobalValueIndex(header, ConditionParameter(record, 0));
  const std::byte* comparison = ConditionParameter(record, 1);
  if (!comparison) return false;
  // The expression first: it may grow the table that the value lies in.
  const RunValue operand = EvaluateParameterExpression(header, comparison);
  // The value is fetched only now, after both evaluations. An index of -1 is not tested here but
  // left to the table.
  return CompareValues(GetGlobalValue(header.application, index), operand, ComparisonOf(comparison));
}

bool CompareGlobalString(RunHeader& header, std::byte* record) {
  const std::int32_t index = GlobalStringIndex(header, ConditionParameter(record, 0));
  const std::byte* comparison = ConditionParameter(record, 1);
  if (!comparison) return false;
  // Evaluated in a statement of its own before the global string is fetched, so that the string's
  // pointer is not held while other expressions run.
  const wchar_t* operand = EvaluateParameterString(header, comparison);
  // Both sides are wrapped as text values, so strings go through the same comparison codes as the
  // general values.
  return CompareValues(TextValue(GetGlobalString(header.application, index)), TextValue(operand),
                       ComparisonOf(comparison));
}

template <std::int16_t Comparison>
bool GlobalValueIntegerIs(RunHeader& header, std::byte* record) {
  // The comparison is fixed by the routine and not read from the record, unlike in
  // CompareGlobalValue; only the index and the constant come from the parameters.
  return CompareWithConstant<std::int32_t>(header, record, Comparison, FastIntegerConstant);
}

template <std::int16_t Comparison>
bool GlobalValueDoubleIs(RunHeader& header, std::byte* record) {
  return CompareWithConstant<double>(header, record, Comparison, FastDoubleConstant);
}

// The header only declares these templates and their bodies are here, so each comparison used
// elsewhere needs its instantiation in this list, or the program does not link.
template bool GlobalValueIntegerIs<kCompareEqual>(RunHeader&, std::byte*);
template bool GlobalValueIntegerIs<kCompareDifferent>(RunHeader&, std::byte*);
template bool GlobalValueIntegerIs<kCompareLessOrEqual>(RunHeader&, std::byte*);
template bool GlobalValueIntegerIs<kCompareLess>(RunHeader&, std::byte*);
template bool GlobalValueIntegerIs<kCompareGreaterOrEqual>(RunHeader&, std::byte*);
template bool GlobalValueIntegerIs<kCompareGreater>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareEqual>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareDifferent>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareLessOrEqual>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareLess>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareGreaterOrEqual>(RunHeader&, std::byte*);
template bool GlobalValueDoubleIs<kCompareGreater>(RunHeader&, std::byte*);

}  // namespace qvx::player
