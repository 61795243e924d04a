/*
 * Turns one parameter of an event record into the machine word a routine receives, choosing by the
 * parameter's code between a number read from its data, the result of an expression, a string in
 * the form the object's kind takes, an object, or an address inside the record. Two entries share
 * one evaluator. The runners' entry passes the parameter's index, and for index 0 or 1 values to
 * be compared are also left in the event state, where the runners read them once the routine has
 * returned. The services' entry passes an index that keeps nothing. Callers step through a record
 * by size until no parameter is left.
 */
#include "events/dispatch/object_parameters.h"

#include "events/dispatch/extension_strings.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"
#include "events/records/event_strings.h"
#include "events/selection/action_iterators.h"
#include "runner/cycle/random_generator.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"
#include "events/common/position_parameter.h"

namespace qvx::player {

namespace {

// Neither 0 nor 1, so Keep stores nothing and ExpressionWord hands the value over in its own type.
constexpr std::int32_t kIndexNone = -1;

const std::byte* DataOf(const std::byte* parameter) { return parameter + kParameterHeaderSize; }
// Whether the parameter holds `bytes` of data.
bool Holds(const std::byte* parameter, std::size_t bytes) {
  // The sign is tested first because a negative size cast to std::size_t would pass as a huge one.
  const std::int16_t size = Load<std::int16_t>(parameter);
  return size >= 0 && static_cast<std::size_t>(size) >= kParameterHeaderSize + bytes;
}
// Reads a T at offset `at` of the data, or gives zero when the parameter is too short to hold it,
// so a truncated record is not read past its stated size.
template <typename T>
T DataWord(const std::byte* parameter, std::size_t at = 0) {
  return Holds(parameter, at + sizeof(T)) ? Load<T>(DataOf(parameter) + at) : T{};
}

bool IsShortCode(std::int16_t code) {
  switch (code) {
    case 3: case 4: case 5: case 10: case 12: case 14: case 15: case 17: case 26: case 32: case 34:
      return true;
    default:
      return false;
  }
}

// A zero-terminated string held in the parameter from data +0; the empty
// string when the parameter holds no terminator.
const wchar_t* HeldString(const std::byte* parameter) {
  const std::int16_t size = Load<std::int16_t>(parameter);
  if (size < static_cast<std::int16_t>(kParameterHeaderSize + sizeof(wchar_t))) return kEmptyText;
  // The division drops an odd last byte, so the terminator is searched for in whole units only.
  const std::size_t units = (static_cast<std::size_t>(size) - kParameterHeaderSize) / sizeof(wchar_t);
  return WideStringEnds(DataOf(parameter), units) ? reinterpret_cast<const wchar_t*>(DataOf(parameter)) : kEmptyText;
}

void Keep(EventState& state, std::int32_t index, const RunValue& value) {
  if (index == 0 || index == 1) state.comparedValues[index] = value;
}

// The value of an expression parameter: for index 0 or 1 kept whole and
// handed over as an integer; otherwise as the extension word of its type.
ParameterValue ExpressionWord(RunHeader& header, const std::byte* parameter, std::int32_t index) {
  const RunValue value = EvaluateParameterExpression(header, parameter);
  ParameterValue result;
  if (index == 0 || index == 1) {
    // The value is kept before it is turned into an integer: with an expression of 2.5 the routine
    // gets an integer, but its result is later compared with 2.5.
    Keep(header.state->events, index, value);
    result.word = static_cast<Word>(ValueAsInteger(value));
    result.type = kRunValueInteger;
    return result;
  }
  result.word = ValueAsExtensionWord(value);
  result.type = value.type;
  return result;
}

ParameterValue Evaluate(RunHeader& header, const std::byte* parameter, std::byte* record, std::int32_t index,
                        std::int16_t kind) {
  EventState& state = header.state->events;
  ParameterValue result;
  const std::int16_t code = Load<std::int16_t>(parameter + kParameterCode);
  switch (code) {
    case kParameterObject:
      // While actions run, the parameter resolves to an object, and finding none clears `found`,
      // which makes the runner skip the routine. Otherwise the routine gets the parameter's own
      // address.
      if (state.actionsRunning) {
        ObjectHeader* object = record ? GetParameterObject(header, parameter, record) : nullptr;
        result.word = reinterpret_cast<Word>(object);
        result.found = object != nullptr;
        return result;
      }
      result.word = reinterpret_cast<Word>(parameter);
      return result;
    case 2:
    case 24:
      result.word = DataWord<std::uint32_t>(parameter);
      return result;
    case kParameterValueComparison: {
      const std::uint32_t value = DataWord<std::uint32_t>(parameter);
      result.word = value;
      // Data too short for the code reads as 0, which is not kNoComparison, so the runner still
      // compares the routine's result.
      result.comparison = DataWord<std::int16_t>(parameter, 8);
      // Kept as signed: data of 0xFFFFFFFF is compared as -1.
      Keep(state, index, IntegerValue(static_cast<std::int32_t>(value)));
      return result;
    }
    case 16:
      result.word = static_cast<Word>(ReadPackedPosition(header, parameter));
      return result;
    case kParameterExpression:
      return ExpressionWord(header, parameter, index);
    case kParameterComparison:
      result = ExpressionWord(header, parameter, index);
      // Set after ExpressionWord, whose returned value replaces the whole result.
      result.comparison = DataWord<std::int16_t>(parameter);
      return result;
    case kParameterDirections:
      result.word = static_cast<Word>(RandomBitOfMask(header, DataWord<std::uint32_t>(parameter)));
      return result;
    case kParameterFileName:
    case kParameterFileName2:
    case kParameterString:
      result.word = ExtensionStringWord(header, kind, HeldString(parameter));
      return result;
    case kParameterStringExpression:
    case kParameterStringComparison: {
      const wchar_t* text = EvaluateParameterString(header, parameter);
      result.word = ExtensionStringWord(header, kind, text);
      if (code == kParameterStringComparison) {
        result.type = kRunValueText;
        result.comparison = DataWord<std::int16_t>(parameter);
        // The UTF-16 text goes along with the word, which may be an 8-bit copy. By this pointer
        // the runner recognises that the kept text is still the same and reuses the copy instead
        // of converting again.
        result.text = text;
        Keep(state, index, TextValue(text));
      }
      return result;
    }
    case kParameterData:
      result.word = reinterpret_cast<Word>(DataOf(parameter));
      return result;
    default:
      if (IsShortCode(code)) {
        // Sign-extended through std::intptr_t, so a stored -1 reaches the routine as -1 and not as
        // 65535.
        result.word = static_cast<Word>(static_cast<std::intptr_t>(DataWord<std::int16_t>(parameter)));
      } else {
        result.word = reinterpret_cast<Word>(parameter);
      }
      return result;
  }
}

}  // namespace

ParameterValue EvaluateObjectParameter(RunHeader& header, const std::byte* parameter, std::byte* record,
                                       std::int32_t index, std::int16_t kind) {
  return Evaluate(header, parameter, record, index, kind);
}

// Codes whose value can differ between objects or evaluations must be listed here, since a
// condition walk reuses the first object's arguments when all are fixed. Plain strings are listed
// too, as their form depends on the object's kind.
bool IsFixedParameter(const std::byte* parameter) {
  switch (Load<std::int16_t>(parameter + kParameterCode)) {
    case kParameterObject:
    case 16:
    case kParameterExpression:
    case kParameterComparison:
    case kParameterDirections:
    case kParameterFileName:
    case kParameterFileName2:
    case kParameterString:
    case kParameterStringExpression:
    case kParameterStringComparison:
      return false;
    default:
      return true;
  }
}

ParameterValue EvaluateExtensionParameter(RunHeader& header, const std::byte* parameter, std::byte* record,
                                          std::int16_t kind) {
  ParameterValue result = Evaluate(header, parameter, record, kIndexNone, kind);
  // An object parameter without an object therefore reaches the services as word 0, not as a
  // failure.
  result.found = true;
  return result;
}

const std::byte* NextParameter(const std::byte* parameter, const std::byte* end) {
  const std::int16_t size = Load<std::int16_t>(parameter);
  // A size below the header's, zero and negative included, would leave a caller's loop in place or
  // move it backwards. With 20 bytes left to `end`, a size of 20 gives null, as nothing follows,
  // while 12 moves on.
  if (size < static_cast<std::int16_t>(kParameterHeaderSize) || static_cast<std::size_t>(end - parameter) <= static_cast<std::size_t>(size)) {
    return nullptr;
  }
  return parameter + size;
}

}  // namespace qvx::player
