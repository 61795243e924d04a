// Coordinates worked out in 64 bits and handed to 32-bit interfaces: values
// beyond 32 bits (only absurd positions reach them) stop at the nearest end
// instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qvx::lib {

inline std::int32_t Saturated32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace qvx::lib
