// Damaged copies of application data for robustness tests: cut short,
// lying sizes and counts, flipped bytes. The damage is chosen from the
// chunk layout so that it hits the fields readers trust.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "appdata/application_data_writer.h"

namespace qvx::tools {

std::vector<std::uint8_t> Truncated(std::span<const std::uint8_t> data, std::size_t length);
std::vector<std::uint8_t> WithByteFlipped(std::span<const std::uint8_t> data, std::size_t offset, std::uint8_t bits);
std::vector<std::uint8_t> WithWord16(std::span<const std::uint8_t> data, std::size_t offset, std::uint16_t value);
std::vector<std::uint8_t> WithWord32(std::span<const std::uint8_t> data, std::size_t offset, std::uint32_t value);

// A reproducible stream of damaged copies of one piece of data.
class DataMutator {
 public:
  DataMutator(std::vector<std::uint8_t> data, std::vector<ChunkRecord> chunks, std::uint32_t seed);

  std::vector<std::uint8_t> Next();

 private:
  std::uint32_t Lie();
  const ChunkRecord& AnyChunk();

  std::vector<std::uint8_t> data_;
  std::vector<ChunkRecord> chunks_;
  std::mt19937 random_;
};

}  // namespace qvx::tools
