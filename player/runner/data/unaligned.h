// Fields of stored blocks need not be aligned for their width, so they are
// read and written through memcpy, a single unaligned move on x86.
#pragma once

#include <cstdint>
#include <cstring>

namespace qvx::player {

// Over bytes of either type: stored blocks are std::uint8_t, event
// records std::byte.
template <typename T, typename Byte>
  requires(sizeof(Byte) == 1)
T Load(const Byte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T, typename Byte>
  requires(sizeof(Byte) == 1)
void Store(Byte* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

}  // namespace qvx::player
