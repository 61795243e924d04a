/*
 * Turns a RunValue into the form a caller asks for by switching on its type, with integer as the
 * default case. Texts are passed on by pointer, not copied.
 */
#include "events/expressions/value_conversions.h"

#include <bit>
#include <cmath>

namespace qvx::player {

const wchar_t kEmptyText[] = L"";

// The bounds are open and reach one below the smallest integer, because truncation comes after the
// test: -2147483648.9 still gives -2147483648, and 2147483647.9 gives 2147483647.
std::int32_t TruncateToInteger(double value) {
  constexpr std::int32_t kIndefinite = static_cast<std::int32_t>(0x80000000u);
  // The comparisons are false for a NaN.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return kIndefinite;
  return static_cast<std::int32_t>(value);
}

std::int32_t ValueAsInteger(const RunValue& value) {
  switch (value.type) {
    case kRunValueText:
      return 0;
    case kRunValueDouble:
      return TruncateToInteger(value.real);
    default:
      return value.integer;
  }
}

double ValueAsDouble(const RunValue& value) {
  switch (value.type) {
    case kRunValueText:
      return 0.0;
    case kRunValueDouble:
      return value.real;
    default:
      return value.integer;
  }
}

const wchar_t* ValueAsString(const RunValue& value) {
  return IsText(value) && value.text ? value.text : kEmptyText;
}

Word ValueAsExtensionWord(const RunValue& value) {
  switch (value.type) {
    case kRunValueText:
      return reinterpret_cast<Word>(value.text);
    case kRunValueDouble:
      // The float's bits are carried over, not its number: 1.0 becomes 0x3F800000.
      return static_cast<Word>(std::bit_cast<std::uint32_t>(static_cast<float>(value.real)));
    default:
      return value.integer;
  }
}

}  // namespace qvx::player
