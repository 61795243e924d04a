// Fields of stored blocks need not be aligned for their width, so they are
// read and written through memcpy, a single unaligned move on x86.
#pragma once

#include <cstdint>
#include <cstring>

namespace qvx::player {

template <typename T>
T Load(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
void Store(std::uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace qvx::player
