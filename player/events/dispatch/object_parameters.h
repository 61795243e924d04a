// The value of one record parameter as an extension-form routine takes it
// (a word: an integer, a float's bits, a string or an address), by the
// parameter's code. The runners hand the first two to the routine; the
// parameter services read the rest at the object's parameter cursor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// A parameter that reports no type of its own (every code but 22, 23, 46).
inline constexpr std::int32_t kNoReportedType = -1;
// No comparison code.
inline constexpr std::int16_t kNoComparison = -1;

struct ParameterValue {
  Word word = 0;
  std::int32_t type = kNoReportedType;  // kRunValue*, for codes 22, 23 and 46
  std::int16_t comparison = kNoComparison;  // codes 23, 42 and 46
  const wchar_t* text = nullptr;  // code 46: the text kept, of which `word` is the form handed over
  bool found = true;  // false: an object parameter with no object
};

// The parameter of `index` (0, 1 or another) of `record` for an object of
// `kind`. For index 0 or 1 a comparison parameter's value, and an
// expression's, is kept in the run header as the compared value of that
// index (EventState::comparedValues), which the runners compare with and
// service 19 reads.
ParameterValue EvaluateObjectParameter(RunHeader& header, const std::byte* parameter, std::byte* record,
                                       std::int32_t index, std::int16_t kind);
// Whether the parameter's value is its bytes' alone, the same for every
// object and every evaluation (codes 1, 16, 22, 23, 29, 40, 45, 46, 63 and
// 64 are not): a walk evaluates it once.
bool IsFixedParameter(const std::byte* parameter);
// The same for the parameter services: nothing kept, always found.
ParameterValue EvaluateExtensionParameter(RunHeader& header, const std::byte* parameter, std::byte* record,
                                          std::int16_t kind);

// The parameter after `parameter` (its size moves on), or null when it
// would start at or past `end`, or its size is too small to move on.
const std::byte* NextParameter(const std::byte* parameter, const std::byte* end);

}  // namespace qvx::player
