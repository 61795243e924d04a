/*
 * Fills the current level's value slot from the token at the token pointer. Constants are read in
 * place and leave the pointer on their token, while the minus and the parenthesis step forward and
 * evaluate what follows.
 */
#include "events/expressions/operand_routines.h"

#include <algorithm>

#include "events/dispatch/dispatchers.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "events/records/event_strings.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

void UnaryMinusOperand(RunHeader& header) {
  EventState& state = header.state->events;
  // A run of minus signs is counted rather than nested, so that no stream
  // can deepen the stack by them.
  bool negate = false;
  while (CurrentTokenCode(state) == kTokenUnaryMinus) {
    negate = !negate;
    StepOverToken(state);
  }
  // Only the one operand after the signs is evaluated here, so -2 + 3 gives 1, not -5; three signs
  // in a row negate once.
  EvaluateOperandAtToken(header);
  if (negate) NegateValue(CurrentValue(state));
}

void ParenthesisOperand(RunHeader& header) {
  EventState& state = header.state->events;
  StepOverToken(state);
  // The nested run works in the slots above this level and returns with the level restored, so the
  // result can then go into this slot.
  const RunValue inner = EvaluateExpression(header);
  CurrentValue(state) = inner;
}

void IntegerConstantOperand(RunHeader& header) {
  EventState& state = header.state->events;
  const std::byte* data = CurrentTokenData(state, sizeof(std::int32_t));
  CurrentValue(state) = IntegerValue(data ? Load<std::int32_t>(data) : 0);
}

void StringConstantOperand(RunHeader& header) {
  EventState& state = header.state->events;
  const wchar_t* text = kEmptyText;
  if (const std::byte* data = CurrentTokenData(state, sizeof(wchar_t))) {
    const auto size = static_cast<std::size_t>(Load<std::int16_t>(state.token + kTokenSize));
    // The search for the terminator stops at the token's size or the stream's end, whichever comes
    // first.
    const std::byte* end = state.token + std::min<std::size_t>(size, state.tokenEnd - state.token);
    if (WideStringEnds(data, static_cast<std::size_t>(end - data) / sizeof(wchar_t))) {
      text = reinterpret_cast<const wchar_t*>(data);
    }
  }
  CurrentValue(state) = TextValue(text);
}

void DoubleConstantOperand(RunHeader& header) {
  EventState& state = header.state->events;
  const std::byte* data = CurrentTokenData(state, sizeof(double));
  CurrentValue(state) = data ? DoubleValue(Load<double>(data)) : IntegerValue(0);
}

}  // namespace qvx::player
