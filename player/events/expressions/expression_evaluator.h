// The expression evaluator: a token stream (events/records/event_layout.h)
// evaluated into a RunValue on the run header's stack of levels
// (EventState). Operators bind by their codes, which are their precedence:
// a tighter operator takes the right operand one level up, an operator of
// the same code binds to the left. The evaluator is re-entrant: an operand
// routine evaluates its own arguments with EvaluateExpression, and a
// routine that raises events may evaluate other parameters in between.
//
// An evaluation that would need more than kExpressionLevels levels stops
// reading its stream, touches no slot beyond the last, and the expression
// gives integer 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/event_state.h"
#include "events/records/event_layout.h"
#include "qvx/run_header.h"
#include "qvx/run_value.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

// Evaluates from the token pointer to the token that ends the level (the
// end token, a closing parenthesis or an argument separator), leaves the
// token pointer on that token and the level counter where it was, and
// returns the value. Reads the stream that EvaluateTokens or the
// parameter forms below set.
RunValue EvaluateExpression(RunHeader& header);

// Evaluates the stream that starts at `tokens` and ends before `end` as
// one expression; the token pointer, the stream and its level are as
// they were afterwards, so that an evaluation may run inside another.
RunValue EvaluateTokens(RunHeader& header, const std::byte* tokens, const std::byte* end);

// The expression of an expression parameter (the parameter's head first).
RunValue EvaluateParameterExpression(RunHeader& header, const std::byte* parameter);
// Its string, or the empty string when the result is not a string.
const wchar_t* EvaluateParameterString(RunHeader& header, const std::byte* parameter);
// The first parameter of a condition as a comparison: `value` compared,
// as integers, with the result of its expression by its comparison code.
bool CompareWithParameterExpression(RunHeader& header, const std::byte* condition, std::int32_t value);

// What operand routines read and write. The token at the token pointer
// (kTokenEnd at or past the end of the stream).
inline std::uint32_t CurrentTokenCode(const EventState& state) {
  if (!state.token || state.token >= state.tokenEnd ||
      static_cast<std::size_t>(state.tokenEnd - state.token) < kTokenHeaderSize) {
    return kTokenEnd;
  }
  return Load<std::uint32_t>(state.token);
}
// The token's data when the token and the stream hold `bytes` of it, else null.
const std::byte* CurrentTokenData(const EventState& state, std::size_t bytes);
// Moves the token pointer past the current token; never past the end token
// nor the stream's end, whatever the token's size says.
void StepOverToken(EventState& state);
// The value slot of the current level, which an operand routine fills.
inline RunValue& CurrentValue(EventState& state) { return state.values[state.level]; }

}  // namespace qvx::player
