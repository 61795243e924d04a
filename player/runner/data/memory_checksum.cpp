#include "runner/data/memory_checksum.h"

#include <bit>
#include <cstring>

namespace qvx::player {

std::uint32_t ChecksumMemory(const void* data, std::size_t length, std::uint32_t start) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t sum = start;
  std::size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    std::uint32_t word;
    std::memcpy(&word, bytes + i, 4);  // the targets are little-endian
    sum = std::rotl(sum, 1) + word;
  }
  for (; i < length; ++i) sum = std::rotl(sum, 1) + bytes[i];
  return sum;
}

}  // namespace qvx::player
