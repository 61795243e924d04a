// The running 32-bit checksum of application data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx::player {

// For each whole little-endian 32-bit word, then for each byte left over:
// rotate the sum left by one bit and add the value. Chaining calls over a
// block split at a multiple of 4 gives the checksum of the whole block.
std::uint32_t ChecksumMemory(const void* data, std::size_t length, std::uint32_t start);

}  // namespace qvx::player
