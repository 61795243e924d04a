// What the routines every object kind shares read from their records: the
// object list, the negation, the parameters by rank, and a parameter's
// number whatever form it was given in (an expression, a 16-bit or a
// 32-bit constant).
#pragma once

#include <cstddef>
#include <cstdint>

#include "events/records/event_layout.h"
#include "qvx/run_header.h"
#include "qvx/run_value.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

inline std::int16_t RecordList(const std::byte* record) { return Load<std::int16_t>(record + kRecordObjectReference); }
inline bool IsNegated(const std::byte* record) {
  return (Load<std::uint8_t>(record + kRecordNegated) & kConditionNegated) != 0;
}
inline std::int16_t ParameterCodeOf(const std::byte* parameter) {
  return Load<std::int16_t>(parameter + kParameterCode);
}

// Parameter n (from 0) of a condition or an action; null when the record
// holds fewer, or its sizes lead outside it.
const std::byte* ConditionParameter(const std::byte* record, std::int32_t n);
const std::byte* ActionParameter(const std::byte* record, std::int32_t n);
// The parameter's data when the parameter holds `bytes` of it, else null.
const std::byte* ParameterData(const std::byte* parameter, std::size_t bytes);

// The parameter's number: an expression's value, a 32-bit constant (codes
// 2, 24, 25, 29) or a 16-bit one (the others); integer 0 without one.
RunValue ParameterNumber(RunHeader& header, const std::byte* parameter);
// Its integer: a double truncated toward zero, a string 0.
std::int32_t ParameterInteger(RunHeader& header, const std::byte* parameter);

// The text of a string parameter: its expression's, or the string it
// holds (the empty string without one).
const wchar_t* ParameterText(RunHeader& header, const std::byte* parameter);

// A direction number of any sign brought into 0 to 31.
constexpr std::int32_t WrapDirection(std::int32_t value) { return value & 31; }

}  // namespace qvx::player
