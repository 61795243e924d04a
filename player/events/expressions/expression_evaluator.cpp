/*
 * Evaluates a token stream by operator precedence on an explicit stack, where each level holds one
 * value and the operator waiting to its right. EvaluateTokens sets the stream and calls
 * EvaluateExpression, which operand routines enter again for nested streams. The token pointer,
 * level and exhaustion mark in EventState are shared by these nested runs, so each run brings the
 * level back to its base before it returns.
 */
#include "events/expressions/expression_evaluator.h"

#include <algorithm>

#include "events/expressions/operand_routines.h"
#include "events/expressions/value_comparisons.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

std::int16_t TokenSizeAt(const std::byte* token) { return Load<std::int16_t>(token + kTokenSize); }

// The value an evaluation returns at its base level. Once the levels ran
// out, every level gives integer 0 on the way out, and the stream's own
// evaluation clears the mark as it returns.
RunValue Finish(EventState& state, std::int32_t base) {
  // The level has already dropped to base, but the folded result still stands one slot above it.
  if (!state.levelsExhausted) return state.values[base + 1];
  if (base == state.streamLevel) state.levelsExhausted = 0;
  return RunValue{};
}

// No level is left for the next operand: nothing more of the stream is
// read, and the evaluation returns at once.
RunValue ExhaustLevels(EventState& state, std::int32_t base) {
  state.levelsExhausted = 1;
  state.token = state.tokenEnd;
  state.level = base;
  return Finish(state, base);
}

}  // namespace

const std::byte* CurrentTokenData(const EventState& state, std::size_t bytes) {
  const std::size_t needed = kTokenHeaderSize + bytes;
  if (!state.token || state.token >= state.tokenEnd || static_cast<std::size_t>(state.tokenEnd - state.token) < needed) {
    return nullptr;
  }
  const std::int16_t size = TokenSizeAt(state.token);
  // A negative size must be refused before the cast, which would turn it into a huge unsigned
  // number.
  if (size < 0 || static_cast<std::size_t>(size) < needed) return nullptr;
  return state.token + kTokenHeaderSize;
}

void StepOverToken(EventState& state) {
  if (CurrentTokenCode(state) == kTokenEnd) return;
  const std::int16_t size = TokenSizeAt(state.token);
  const auto left = static_cast<std::size_t>(state.tokenEnd - state.token);
  // A size of 0 would leave the pointer on the same token and a negative one would move it back,
  // so either ends the stream instead.
  if (size < static_cast<std::int16_t>(kTokenHeaderSize) || static_cast<std::size_t>(size) > left) {
    state.token = state.tokenEnd;
    return;
  }
  state.token += size;
}

RunValue EvaluateExpression(RunHeader& header) {
  EventState& state = header.state->events;
  const std::int32_t base = state.level;
  // Slot base is free even in a nested run, because the outer level stores its operator only after
  // its operand is done.
  state.pendingOperators[base] = 0;  // below every operator
  for (;;) {
    if (state.level + 1 >= kExpressionLevels) return ExhaustLevels(state, base);
    ++state.level;
    EvaluateOperand(header);
    StepOverToken(state);
    for (;;) {
      const std::uint32_t code = CurrentTokenCode(state);
      // In 2 + 3 * 4, with * the higher code, * goes above the waiting +, so 3 * 4 folds first and
      // 2 + 12 follows. In 8 - 3 - 2 the second minus is not greater than the first, so 8 - 3
      // folds first.
      if (IsOperatorCode(code) && code > state.pendingOperators[state.level - 1]) {
        // Binds tighter than the operator below: its right operand goes
        // one level up.
        state.pendingOperators[state.level] = code;
        StepOverToken(state);
        break;
      }
      --state.level;
      if (state.level == base) return Finish(state, base);
      ApplyOperator(state, state.pendingOperators[state.level], state.values[state.level],
                    state.values[state.level + 1]);
    }
  }
}

RunValue EvaluateTokens(RunHeader& header, const std::byte* tokens, const std::byte* end) {
  EventState& state = header.state->events;
  const std::byte* const token = state.token;
  const std::byte* const tokenEnd = state.tokenEnd;
  const std::int32_t streamLevel = state.streamLevel;
  const std::uint8_t exhausted = state.levelsExhausted;
  state.token = tokens;
  state.tokenEnd = end;
  // Makes the run below the one whose Finish clears the mark.
  state.streamLevel = state.level;
  state.levelsExhausted = 0;
  const RunValue value = EvaluateExpression(header);
  state.token = token;
  state.tokenEnd = tokenEnd;
  state.streamLevel = streamLevel;
  state.levelsExhausted = exhausted;
  return value;
}

RunValue EvaluateParameterExpression(RunHeader& header, const std::byte* parameter) {
  const std::byte* tokens = parameter + kExpressionTokens;
  // A stored size smaller than the offset of the tokens gives an empty stream, not an end before
  // its start.
  return EvaluateTokens(header, tokens, std::max(tokens, parameter + Load<std::int16_t>(parameter)));
}

const wchar_t* EvaluateParameterString(RunHeader& header, const std::byte* parameter) {
  return ValueAsString(EvaluateParameterExpression(header, parameter));
}

bool CompareWithParameterExpression(RunHeader& header, const std::byte* condition, std::int32_t value) {
  const RunValue result = EvaluateParameterExpression(header, condition + kConditionHeaderSize);
  // The result is cut to an integer first, so 8.9 compares as 8 and a text as 0.
  return CompareIntegers(value, ValueAsInteger(result), Load<std::int16_t>(condition + kConditionComparisonCode));
}

}  // namespace qvx::player
