// Expressions 2, 24, 49 and 50.
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/special/global_value_parameters.h"
#include "events/special/global_value_routines.h"
#include "runner/header/run_header_state.h"
#include "runner/state/global_values.h"

namespace qvx::player {

namespace {

// Where the 0-based index of expressions 24 and 50 lies in their token's
// data (token offset 10).
constexpr std::size_t kTokenIndexAt = 4;

// The argument of 2 and 49, an index from 1, made 0-based.
std::int32_t IndexArgument(RunHeader& header) {
  EventState& state = header.state->events;
  // Moves from the expression's own token to its argument; without this the evaluator would meet
  // the same token again.
  StepOverToken(state);
  const RunValue argument = EvaluateExpression(header);
  // An argument of 1 gives 0, the first entry; 0 gives -1, as a text does.
  return IsText(argument) ? -1 : IndexFromOne(ValueAsInteger(argument));
}

std::int32_t TokenIndex(const EventState& state) {
  // Asks for 6 bytes, the 4 before the index and its 2, so a shorter token gives -1 and nothing is
  // read past its end.
  const std::byte* data = CurrentTokenData(state, kTokenIndexAt + sizeof(std::int16_t));
  return data ? Load<std::int16_t>(data + kTokenIndexAt) : -1;
}

}  // namespace

void GlobalValueExpression(RunHeader& header) {
  // The argument is evaluated before the current value is taken for writing, since a nested
  // expression writes its own result there too.
  const std::int32_t index = IndexArgument(header);
  CurrentValue(header.state->events) = GetGlobalValue(header.application, index);
}

void GlobalValueAtExpression(RunHeader& header) {
  EventState& state = header.state->events;
  // The index lies in the token itself, so no argument is evaluated and the token is not stepped
  // over here.
  CurrentValue(state) = GetGlobalValue(header.application, TokenIndex(state));
}

void GlobalStringExpression(RunHeader& header) {
  const std::int32_t index = IndexArgument(header);
  CurrentValue(header.state->events) = TextValue(GetGlobalString(header.application, index));
}

void GlobalStringAtExpression(RunHeader& header) {
  EventState& state = header.state->events;
  CurrentValue(state) = TextValue(GetGlobalString(header.application, TokenIndex(state)));
}

}  // namespace qvx::player
