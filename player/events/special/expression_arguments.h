// How the special object's expression routines read their arguments and
// hand out their results. A routine with arguments steps over its own
// token and then over each separator, evaluating the sub-expression after
// it; the token that closes the last one is the evaluator's to step over.
#pragma once

#include <cstdint>
#include <string_view>

#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

inline EventState& ExpressionState(RunHeader& header) { return header.state->events; }

inline RunValue NextArgument(RunHeader& header) {
  StepOverToken(ExpressionState(header));
  return EvaluateExpression(header);
}
inline double NextNumber(RunHeader& header) { return ValueAsDouble(NextArgument(header)); }
inline std::int32_t NextInteger(RunHeader& header) { return ValueAsInteger(NextArgument(header)); }
inline const wchar_t* NextString(RunHeader& header) { return ValueAsString(NextArgument(header)); }

inline void PutResult(RunHeader& header, const RunValue& value) { CurrentValue(ExpressionState(header)) = value; }
inline void PutInteger(RunHeader& header, std::int32_t value) { PutResult(header, IntegerValue(value)); }
inline void PutDouble(RunHeader& header, double value) { PutResult(header, DoubleValue(value)); }
// A text that lasts: a literal, or a string of the event data or a table.
inline void PutLastingText(RunHeader& header, const wchar_t* text) { PutResult(header, TextValue(text)); }
// A copy in the per-cycle pool (the empty string when memory runs out).
inline void PutNewText(RunHeader& header, std::wstring_view text) {
  EventState& state = ExpressionState(header);
  PutResult(header, TextValue(NewTemporaryString(state, text)));
}

}  // namespace qvx::player
