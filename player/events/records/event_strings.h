// Strings inside event records, which need not be aligned: the checks
// that they end where they must, read unit by unit.
#pragma once

#include <cstddef>

namespace qvx::player {

// Whether a UTF-16 zero unit lies in the first `units` units at `at`.
inline bool WideStringEnds(const std::byte* at, std::size_t units) {
  for (std::size_t i = 0; i < units; ++i, at += 2) {
    if (at[0] == std::byte{0} && at[1] == std::byte{0}) return true;
  }
  return false;
}

// The length of an 8-bit string in the `bytes` bytes at `at`, or `bytes`
// when no zero ends it there.
inline std::size_t NarrowStringLength(const std::byte* at, std::size_t bytes) {
  std::size_t length = 0;
  while (length < bytes && at[length] != std::byte{0}) ++length;
  return length;
}

}  // namespace qvx::player
