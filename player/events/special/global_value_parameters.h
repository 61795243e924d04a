// How the special object's routines on global values name a value or a
// string and read the constant of their fast forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "qvx/run_header.h"

namespace qvx::player {

// The 0-based index a parameter names: an index expression (code 52 for
// values, 59 for strings) counts from 1, and any other code holds the
// 0-based index in its i16 data. -1, which every table refuses, for a
// string result, a missing or short parameter, or an expression whose
// value less 1 leaves the 32-bit range.
std::int32_t GlobalValueIndex(RunHeader& header, const std::byte* parameter);
std::int32_t GlobalStringIndex(RunHeader& header, const std::byte* parameter);

// An index counted from 1 (the argument of the global expressions) made
// 0-based, -1 where it would wrap.
constexpr std::int32_t IndexFromOne(std::int32_t index) { return index > INT32_MIN ? index - 1 : -1; }

// The constant of a fast form's expression parameter: the value of its
// first token, read in place without evaluating the stream (its data
// starts 8 bytes into the parameter's data, after the stream's leading
// word and the token's head). Nothing when the parameter is too short or
// its first token is not the integer (double) constant.
std::optional<std::int32_t> FastIntegerConstant(const std::byte* parameter);
std::optional<double> FastDoubleConstant(const std::byte* parameter);

}  // namespace qvx::player
