/*
 * Applies expression operators and in-place arithmetic to values tagged as integer, double or
 * string. ApplyOperator chooses an integer function and a double function by operator code, and
 * Arithmetic picks between the two from the operand types. The bit operators go through Bitwise,
 * which works on integers. Adding takes a path of its own because two strings are joined, which
 * needs the event state for the new string. The in-place functions at the end reuse Arithmetic
 * without that state.
 */
#include "events/expressions/value_operators.h"

#include <bit>
#include <cmath>
#include <cwchar>

#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/records/event_layout.h"

namespace qvx::player {

namespace {

// Wrapping 32-bit arithmetic, without the undefined overflow of signed types.
std::int32_t Wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::int32_t Plus(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
std::int32_t Minus(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
std::int32_t Times(std::int32_t a, std::int32_t b) { return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }

// No trapping division: the quotient and remainder of the one pair the
// processor refuses are given as the wrapped results.
std::int32_t Quotient(std::int32_t a, std::int32_t b) {
  // A zero divisor gives 0 instead of a processor trap.
  if (b == 0) return 0;
  // Dividing -2147483648 by -1 would overflow; the wrapped negation gives -2147483648 again, and
  // for other values it equals the true quotient.
  if (b == -1) return Minus(0, a);
  return a / b;
}
std::int32_t Remainder(std::int32_t a, std::int32_t b) {
  // Dividing by -1 leaves no remainder, so 0 is exact here and the trapping pair never reaches the
  // % below.
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// The argument is computed in full before the call, so callers may derive it from the value being
// overwritten.
void SetDouble(RunValue& value, double real) {
  value.type = kRunValueDouble;
  value.real = real;
}

void SetInteger(RunValue& value, std::int32_t integer) {
  value.type = kRunValueInteger;
  value.integer = integer;
}

// The four arithmetic operators on numbers.
template <typename OnIntegers, typename OnDoubles>
void Arithmetic(RunValue& left, const RunValue& right, OnIntegers integers, OnDoubles doubles) {
  if (IsText(left) || IsText(right)) return;
  // The type stays integer, so storing the number is enough. Two integers 7 and 2 divide to 3,
  // while 7 and 2.0 take the double path and give 3.5.
  if (!IsDouble(left) && !IsDouble(right)) {
    left.integer = integers(left.integer, right.integer);
    return;
  }
  SetDouble(left, doubles(ValueAsDouble(left), ValueAsDouble(right)));
}

// And, or, exclusive or: doubles are first truncated; a string on the right
// only converts the left.
template <typename Bits>
void Bitwise(RunValue& left, const RunValue& right, Bits bits) {
  if (IsText(left)) return;
  // Converted before the right operand is looked at, so the left ends as an integer either way.
  // 6.9 and 3 under "and" become 6 & 3, which is 2.
  SetInteger(left, ValueAsInteger(left));
  if (IsText(right)) return;
  left.integer = bits(left.integer, ValueAsInteger(right));
}

void Add(EventState& state, RunValue& left, const RunValue& right) {
  // A string paired with a number falls through to Arithmetic, whose text check leaves the left as
  // it is.
  if (IsText(left) && IsText(right)) {
    left.text = ConcatenateTemporary(state, ValueAsString(left), ValueAsString(right));
    return;
  }
  Arithmetic(left, right, Plus, [](double a, double b) { return a + b; });
}

}  // namespace

void ApplyOperator(EventState& state, std::uint32_t op, RunValue& left, const RunValue& right) {
  switch (op) {
    case kOperatorAdd:
      Add(state, left, right);
      break;
    case kOperatorSubtract:
      Arithmetic(left, right, Minus, [](double a, double b) { return a - b; });
      break;
    case kOperatorMultiply:
      Arithmetic(left, right, Times, [](double a, double b) { return a * b; });
      break;
    case kOperatorDivide:
      // Doubles follow the integer rule: a zero divisor, -0.0 included, gives 0.0 rather than
      // infinity or NaN.
      Arithmetic(left, right, Quotient, [](double a, double b) { return b == 0.0 ? 0.0 : a / b; });
      break;
    case kOperatorModulo:
      // fmod takes the sign of the dividend, as % does, so -7 modulo 3 is -1 in both forms.
      Arithmetic(left, right, Remainder, [](double a, double b) { return b == 0.0 ? 0.0 : std::fmod(a, b); });
      break;
    case kOperatorPower:
      // Power has no integer form: the integers 2 and 3 give the double 8.0.
      SetDouble(left, std::pow(ValueAsDouble(left), ValueAsDouble(right)));
      break;
    case kOperatorAnd:
      Bitwise(left, right, [](std::int32_t a, std::int32_t b) { return a & b; });
      break;
    case kOperatorOr:
      Bitwise(left, right, [](std::int32_t a, std::int32_t b) { return a | b; });
      break;
    case kOperatorXor:
      Bitwise(left, right, [](std::int32_t a, std::int32_t b) { return a ^ b; });
      break;
    default:
      break;
  }
}

void NegateValue(RunValue& value) {
  if (IsText(value)) return;
  if (IsDouble(value)) {
    // Flipping the sign bit also works for zero, where the subtraction 0.0 - 0.0 would give 0.0
    // and lose the sign.
    value.real = std::bit_cast<double>(std::bit_cast<std::uint64_t>(value.real) ^ (std::uint64_t{1} << 63));
  } else {
    value.integer = Minus(0, value.integer);
  }
}

void AddValues(EventState& state, RunValue& left, const RunValue& right) { Add(state, left, right); }

// Without an event state there is no pool to join strings in, so two strings leave the left
// unchanged here, where AddValues would concatenate them.
void AddValueTo(RunValue& left, const RunValue& right) {
  Arithmetic(left, right, Plus, [](double a, double b) { return a + b; });
}

void SubtractValueFrom(RunValue& left, const RunValue& right) {
  Arithmetic(left, right, Minus, [](double a, double b) { return a - b; });
}

// The operand is wrapped as a double, so an integer 5 plus 2.0 becomes the double 7.0, not the
// integer 7.
void AddDouble(RunValue& left, double right) { AddValueTo(left, DoubleValue(right)); }
void SubtractDouble(RunValue& left, double right) { SubtractValueFrom(left, DoubleValue(right)); }
void AddInteger(RunValue& left, std::int32_t right) { AddValueTo(left, IntegerValue(right)); }
void SubtractInteger(RunValue& left, std::int32_t right) { SubtractValueFrom(left, IntegerValue(right)); }

}  // namespace qvx::player
