// The operators of expressions and the in-place arithmetic of the actions
// that change values. Every result goes into the left operand; where an
// integer meets a double the left becomes a double. Strings are only ever
// added to strings; a string met by any other arithmetic leaves the left
// operand as it is.
#pragma once

#include <cstdint>

#include "events/event_state.h"
#include "qvx/run_value.h"

namespace qvx::player {

// left <- left op right for an operator code (kOperator*); an operator
// code without an operation leaves the left as it is. A string sum is a
// new string of the state's temporary pool.
void ApplyOperator(EventState& state, std::uint32_t op, RunValue& left, const RunValue& right);

// The unary minus: an integer negated (wrapping), a double's sign flipped
// (so 0.0 becomes -0.0), a string left as it is.
void NegateValue(RunValue& value);

// The operator +, in place on the left.
void AddValues(EventState& state, RunValue& left, const RunValue& right);

// The value-changing actions' arithmetic: an integer with an integer
// stays an integer (wrapping), an integer with a double becomes a double,
// a double stays a double; a string on either side changes nothing.
void AddValueTo(RunValue& left, const RunValue& right);
void SubtractValueFrom(RunValue& left, const RunValue& right);
void AddDouble(RunValue& left, double right);
void SubtractDouble(RunValue& left, double right);
void AddInteger(RunValue& left, std::int32_t right);
void SubtractInteger(RunValue& left, std::int32_t right);

}  // namespace qvx::player
