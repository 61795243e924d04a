// What the storyboard's routines share: their parameters' values, the end
// request they leave and the value slot their expressions fill.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/common/common_records.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "qvx/run_header.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

inline std::int32_t ActionInteger(RunHeader& header, const std::byte* record, std::int32_t n) {
  return ParameterInteger(header, ActionParameter(record, n));
}
inline std::int32_t ConditionInteger(RunHeader& header, const std::byte* record, std::int32_t n) {
  return ParameterInteger(header, ConditionParameter(record, n));
}

// Replaces whatever request an earlier action of the cycle left.
inline void RequestEnd(RunHeader& header, std::int16_t request, std::int32_t parameter = 0) {
  header.endRequest = request;
  header.state->endParameter = parameter;
}

inline void PutIntegerResult(RunHeader& header, std::int32_t value) {
  CurrentValue(header.state->events) = IntegerValue(value);
}
// The argument of the expression at the token pointer, or the next one.
inline RunValue NextExpressionArgument(RunHeader& header) {
  StepOverToken(header.state->events);
  return EvaluateExpression(header);
}

// A condition's test, inverted when the record asks.
inline bool Negatable(const std::byte* record, bool test) { return IsNegated(record) ? !test : test; }

}  // namespace qvx::player
