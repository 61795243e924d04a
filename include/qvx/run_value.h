// A value of the event engine and of objects' alterable values: an integer
// or a double, or a text where expressions allow one. Sixteen bytes on every
// target, because arrays of them are handed to plug-ins in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx {

inline constexpr std::int32_t kRunValueInteger = 0;
inline constexpr std::int32_t kRunValueText = 1;
inline constexpr std::int32_t kRunValueDouble = 2;

}  // namespace qvx

struct RunValue {
  std::int32_t type;  // qvx::kRunValue*
  std::int32_t reserved4;
  union {
    std::int32_t integer;
    double real;
    const wchar_t* text;
  };
};

static_assert(sizeof(RunValue) == 16);
static_assert(offsetof(RunValue, integer) == 8);
