/*
 * Checks the running checksum, which rotates the sum left by one bit before adding each 32-bit
 * word, then each leftover byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runner/data/memory_checksum.h"

namespace qvx::player {
namespace {

TEST(ChecksumMemory, RotatesAndAddsWordsThenBytes) {
  const std::uint8_t bytes[] = {0x01, 0x00, 0x00, 0x00, 0x02};
  // The word gives 0 + 1 = 1; the rotation makes that 2, and the last byte adds 2.
  EXPECT_EQ(ChecksumMemory(bytes, 5, 0), 4u);
  EXPECT_EQ(ChecksumMemory(bytes, 0, 0x12345678), 0x12345678u);
  const std::uint8_t high[] = {0x00, 0x00, 0x00, 0x80};
  EXPECT_EQ(ChecksumMemory(high, 4, 0x80000000), 0x80000001u) << "the rotation carries the top bit round";
}

TEST(ChecksumMemory, ChainsOverASplitOnAWordBoundary) {
  std::vector<std::uint8_t> block(1027);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::uint32_t whole = ChecksumMemory(block.data(), block.size(), 7);
  // Only multiples of 4 qualify, since another split would add bytes singly that the whole run
  // adds as a word.
  for (std::size_t split : {0u, 4u, 512u, 1024u}) {
    const std::uint32_t first = ChecksumMemory(block.data(), split, 7);
    EXPECT_EQ(ChecksumMemory(block.data() + split, block.size() - split, first), whole) << split;
  }
}

}  // namespace
}  // namespace qvx::player
