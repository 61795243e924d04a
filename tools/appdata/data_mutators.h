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

// A field that readers of event data trust, and how to damage it.
enum class DamageKind : std::uint8_t {
  kSize32,      // a block size: lies
  kSize16,      // a record's, parameter's or token's size: lies, odd and negative sizes
  kGroupSize,   // a group's size, stored negated
  kCount8,      // a count of records or parameters
  kTokenCode,   // a token's code: operators, ends and openings where they do not belong
  kStreamEnd,   // the code of a stream's end token: the stream runs on
  kStringEnd,   // a string's terminator and what pads its field: unterminated
  kOffset32,    // a group reference: aimed elsewhere
};

struct DamageSite {
  std::size_t offset;
  DamageKind kind;
  std::size_t length = 0;  // kStringEnd: the bytes from the terminator to the field's end
};

// A reproducible stream of damaged copies of one piece of data: chunk data
// damaged at the chunks' fields, or a body damaged at the sites of the
// fields inside it.
class DataMutator {
 public:
  DataMutator(std::vector<std::uint8_t> data, std::vector<ChunkRecord> chunks, std::uint32_t seed);
  DataMutator(std::vector<std::uint8_t> data, std::vector<DamageSite> sites, std::uint32_t seed);

  std::vector<std::uint8_t> Next();

 private:
  std::uint32_t Lie();
  const ChunkRecord& AnyChunk();
  std::vector<std::uint8_t> NextAtSite();

  std::vector<std::uint8_t> data_;
  std::vector<ChunkRecord> chunks_;
  std::vector<DamageSite> sites_;
  std::mt19937 random_;
};

}  // namespace qvx::tools
