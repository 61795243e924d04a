/*
 * Lets an extension routine fetch its arguments one at a time while it runs, either from the
 * current expression's tokens or from the parameters of the record being run. Expression reads
 * move the shared token pointer in EventState, so the first-argument call must precede the
 * next-argument calls; record reads move the object's own parameterCursor up to parameterEnd. Both
 * paths evaluate what they find and pack it into one Word. A missing object, run header or record
 * parameter yields 0 instead of an error.
 */
#include "events/dispatch/parameter_services.h"

#include <bit>
#include <cmath>

#include "events/dispatch/dispatchers.h"
#include "events/dispatch/extension_strings.h"
#include "events/dispatch/object_parameters.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "qvx/memory.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// The expression's object token and an argument separator.
constexpr std::size_t kSeparatorTokenSize = kTokenHeaderSize;

// The bits are kept, not the number: 1.0f travels as 0x3F800000, so the receiver must reinterpret
// the word.
Word FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

// An argument of the current expression, the token pointer `step` bytes on.
Word ExpressionArgument(ObjectHeader* object, Word type, std::size_t step) {
  if (!object || !object->runHeader) return 0;
  RunHeader& header = *object->runHeader;
  EventState& state = header.state->events;
  // Comparing the bytes left before adding keeps the pointer inside the buffer: with 4 bytes left
  // and a step of 6 it stops at tokenEnd.
  if (!state.token || static_cast<std::size_t>(state.tokenEnd - state.token) < step) {
    state.token = state.tokenEnd;
  } else {
    state.token += step;
  }
  // Evaluated before the type is examined, so an unknown type gives 0 but its argument has still
  // been evaluated.
  const RunValue value = EvaluateExpression(header);
  switch (static_cast<std::int32_t>(type)) {
    case kWantInteger:
      return static_cast<Word>(ValueAsInteger(value));
    case kWantString:
      return ExtensionStringWord(header, object->kind, ValueAsString(value));
    case kWantFloat:
      return FloatBits(IsText(value) ? 0.0f : static_cast<float>(ValueAsDouble(value)));
    default:
      return 0;
  }
}

// The parameter at the object's cursor, with the cursor moved past it;
// null when the cursor is at or past the end of the record being run.
const std::byte* TakeParameter(ObjectHeader& object) {
  const EventState& state = object.runHeader->state->events;
  const auto* parameter = static_cast<const std::byte*>(object.parameterCursor);
  // The order matters: once the cursor is known to lie before the end, the difference is positive
  // and its cast to an unsigned size cannot wrap.
  if (!parameter || !state.parameterEnd || parameter >= state.parameterEnd ||
      static_cast<std::size_t>(state.parameterEnd - parameter) < kParameterHeaderSize) {
    return nullptr;
  }
  const std::byte* next = NextParameter(parameter, state.parameterEnd);
  // With no next parameter the cursor rests on the end, which makes the following call return
  // null.
  object.parameterCursor = next ? next : state.parameterEnd;
  return parameter;
}

}  // namespace

Word QVX_STDCALL GetFirstExpressionParameter(ObjectHeader* object, Word type, Word) {
  return ExpressionArgument(object, type, kObjectTokenSize);
}

Word QVX_STDCALL GetNextExpressionParameter(ObjectHeader* object, Word type, Word) {
  return ExpressionArgument(object, type, kSeparatorTokenSize);
}

Word QVX_STDCALL GetActionParameter(ObjectHeader* object, Word wanted, Word) {
  if (!object || !object->runHeader) return 0;
  RunHeader& header = *object->runHeader;
  const std::byte* parameter = TakeParameter(*object);
  if (!parameter) return 0;
  const ParameterValue value =
      EvaluateExtensionParameter(header, parameter, header.state->events.currentAction, object->kind);
  const auto want = static_cast<std::int32_t>(wanted);
  // A parameter that reports no type is handed over as it is, so that
  // integers, addresses and strings stay intact.
  if (want == kWantAsGiven || value.type == kNoReportedType || want == value.type) return value.word;
  if (want == kWantFloat) return FloatBits(static_cast<float>(static_cast<std::int32_t>(value.word)));
  // Here the word is read as a float's bits: 0x40300000 is 2.75 and gives 2.
  return static_cast<Word>(TruncateToInteger(std::bit_cast<float>(static_cast<std::uint32_t>(value.word))));
}

Word QVX_STDCALL GetComparisonValue(ObjectHeader* object, Word index, Word) {
  if (!object || !object->runHeader) return 0;
  const RunValue* kept = object->runHeader->state->events.comparedValues;
  // Any index other than 1 reads element 0, so a stray index cannot reach beyond the pair.
  const RunValue& value = kept[index == 1 ? 1 : 0];
  switch (value.type) {
    case kRunValueInteger:
      return FloatBits(static_cast<float>(value.integer));
    case kRunValueDouble:
      return FloatBits(static_cast<float>(value.real));
    default:
      return FloatBits(0.0f);
  }
}

Word QVX_STDCALL CreateDispatcherRecord(ObjectHeader*, Word, Word) {
  DispatcherRecord* record = nullptr;
  // The record only points at the shared dispatcher tables; a failed allocation gives 0.
  if (!AllocateBlock(1, record, false)) return 0;
  *record = DispatcherRecord{TriggerConditionDispatchers.data(), LoopConditionDispatchers.data(),
                             ActionDispatchers.data(), ExpressionDispatchers.data()};
  return reinterpret_cast<Word>(record);
}

Word QVX_STDCALL GetExpressionParameter(ObjectHeader* object) {
  if (!object || !object->runHeader) return 0;
  RunHeader& header = *object->runHeader;
  const std::byte* parameter = TakeParameter(*object);
  if (!parameter) return 0;
  const RunValue value = EvaluateParameterExpression(header, parameter);
  // The detour through float loses precision above 24 bits: 16777217.0 comes back as 16777216.
  if (IsDouble(value)) return static_cast<Word>(TruncateToInteger(static_cast<float>(value.real)));
  return static_cast<Word>(ValueAsInteger(value));
}

}  // namespace qvx::player
