#include "events/expressions/operand_routines.h"

#include <algorithm>

#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/expressions/value_operators.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kUnaryMinusNumber = EventNumber(kTokenUnaryMinus);
constexpr std::int16_t kParenthesisNumber = EventNumber(kTokenOpenParenthesis);
constexpr std::int16_t kIntegerConstantNumber = EventNumber(kTokenIntegerConstant);
constexpr std::int16_t kStringConstantNumber = EventNumber(kTokenStringConstant);
constexpr std::int16_t kDoubleConstantNumber = EventNumber(kTokenDoubleConstant);

ExpressionRoutine OperandRoutineOf(std::uint32_t code) {
  const std::int16_t number = EventNumber(code);
  switch (EventKind(code)) {
    case 0:
      if (number == kUnaryMinusNumber) return UnaryMinusOperand;
      if (number == kParenthesisNumber) return ParenthesisOperand;
      return nullptr;
    case kSpecialKind:
      if (number == kIntegerConstantNumber) return IntegerConstantOperand;
      if (number == kStringConstantNumber) return StringConstantOperand;
      if (number == kDoubleConstantNumber) return DoubleConstantOperand;
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

void EvaluateOperand(RunHeader& header) {
  if (const ExpressionRoutine routine = OperandRoutineOf(CurrentTokenCode(header.state->events))) {
    routine(header);
  } else {
    CurrentValue(header.state->events) = RunValue{};
  }
}

void UnaryMinusOperand(RunHeader& header) {
  EventState& state = header.state->events;
  // A run of minus signs is counted rather than nested, so that no stream
  // can deepen the stack by them.
  bool negate = false;
  while (CurrentTokenCode(state) == kTokenUnaryMinus) {
    negate = !negate;
    StepOverToken(state);
  }
  EvaluateOperand(header);
  if (negate) NegateValue(CurrentValue(state));
}

void ParenthesisOperand(RunHeader& header) {
  EventState& state = header.state->events;
  StepOverToken(state);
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
    const std::byte* end = state.token + std::min<std::size_t>(size, state.tokenEnd - state.token);
    for (const std::byte* unit = data; unit + sizeof(wchar_t) <= end; unit += sizeof(wchar_t)) {
      if (unit[0] == std::byte{0} && unit[1] == std::byte{0}) {
        text = reinterpret_cast<const wchar_t*>(data);
        break;
      }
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
