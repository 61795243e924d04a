// Comparing values by the comparison codes that comparison parameters
// store: integers as signed 32-bit numbers, numbers with a double among
// them as doubles (a NaN is only ever different), strings by their UTF-16
// units. A string and a number never compare: every code gives false.
#pragma once

#include <cstdint>

#include "qvx/run_value.h"

namespace qvx::player {

enum ComparisonCode : std::int16_t {
  kCompareEqual = 0,
  kCompareDifferent = 1,
  kCompareLessOrEqual = 2,
  kCompareLess = 3,
  kCompareGreaterOrEqual = 4,
  kCompareGreater = 5,
};

// Any code outside 0 to 5 gives false. The two give the same results:
// the first goes through the routine of each code.
bool CompareValues(const RunValue& left, const RunValue& right, std::int32_t code);
bool CompareValuesByCode(const RunValue& left, const RunValue& right, std::int32_t code);

bool CompareEqual(const RunValue& left, const RunValue& right);
bool CompareNotEqual(const RunValue& left, const RunValue& right);
bool CompareLessOrEqual(const RunValue& left, const RunValue& right);
bool CompareLess(const RunValue& left, const RunValue& right);
bool CompareGreaterOrEqual(const RunValue& left, const RunValue& right);
bool CompareGreater(const RunValue& left, const RunValue& right);

// Inline: walks compare every instance with it.
inline bool CompareIntegers(std::int32_t left, std::int32_t right, std::int32_t code) {
  switch (code) {
    case kCompareEqual:
      return left == right;
    case kCompareDifferent:
      return left != right;
    case kCompareLessOrEqual:
      return left <= right;
    case kCompareLess:
      return left < right;
    case kCompareGreaterOrEqual:
      return left >= right;
    case kCompareGreater:
      return left > right;
    default:
      return false;
  }
}

}  // namespace qvx::player
