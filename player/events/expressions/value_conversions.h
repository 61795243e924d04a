// Reading a RunValue as the number or text a routine wants, and making
// values. A value's type is an integer, a text or a double; a word of any
// other type reads as an integer.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_value.h"

namespace qvx::player {

// The one way doubles become integers: truncated toward zero; a NaN or a
// double whose truncation lies outside the 32-bit range gives 0x80000000,
// as the processor's own conversion does.
std::int32_t TruncateToInteger(double value);

inline bool IsText(const RunValue& value) { return value.type == kRunValueText; }
inline bool IsDouble(const RunValue& value) { return value.type == kRunValueDouble; }

// Integer as is, double truncated toward zero, text 0.
std::int32_t ValueAsInteger(const RunValue& value);
// Integer converted, double as is, text 0.0.
double ValueAsDouble(const RunValue& value);
// The text, or the empty string for a number or a null text.
const wchar_t* ValueAsString(const RunValue& value);
// The word handed to extension plug-ins: an integer or a text's address as
// it is, a double rounded to a 32-bit float whose bits are the word.
Word ValueAsExtensionWord(const RunValue& value);

inline RunValue IntegerValue(std::int32_t integer) {
  RunValue value{};
  value.integer = integer;
  return value;
}
inline RunValue DoubleValue(double real) {
  RunValue value{kRunValueDouble, 0, {}};
  value.real = real;
  return value;
}
inline RunValue TextValue(const wchar_t* text) {
  RunValue value{kRunValueText, 0, {}};
  value.text = text;
  return value;
}

// The empty string every routine hands out for "no text".
extern const wchar_t kEmptyText[];

}  // namespace qvx::player
