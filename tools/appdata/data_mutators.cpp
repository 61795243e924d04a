/*
 * Makes damaged copies of a byte buffer and leaves the buffer itself as it was. The free functions
 * copy it and change one place. DataMutator keeps the buffer, a list of chunks or of sites, and
 * one random generator that both kinds of damage draw from, so the same input and seed repeat the
 * same sequence in one build. Next works on the chunks when there are some and otherwise hands
 * over to NextAtSite. The data must not be empty, because a flip position is drawn modulo its
 * size.
 */
#include "appdata/data_mutators.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace qvx::tools {

namespace {

// Fields of a chunk as offsets from its header.
constexpr std::size_t kFlagsField = 2;
constexpr std::size_t kSizeField = 4;
// This and the next field lie behind the size word, in the body. Next picks chunks whatever their
// form, so on a plain body it overwrites ordinary data there.
constexpr std::size_t kDecodedSizeField = 8;     // compressed bodies
constexpr std::size_t kCompressedLengthField = 12;  // compressed bodies in clear

// A word that does not fit whole is not written and the copy comes back unchanged: in 10 bytes,
// offset 8 takes a 16-bit word but not a 32-bit one.
template <typename Word>
std::vector<std::uint8_t> WithWord(std::span<const std::uint8_t> data, std::size_t offset, Word value) {
  std::vector<std::uint8_t> copy(data.begin(), data.end());
  if (offset + sizeof value <= copy.size()) std::memcpy(copy.data() + offset, &value, sizeof value);
  return copy;
}

}  // namespace

std::vector<std::uint8_t> Truncated(std::span<const std::uint8_t> data, std::size_t length) {
  return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(length, data.size()))};
}

// The bits are a mask for XOR; an offset past the end changes nothing.
std::vector<std::uint8_t> WithByteFlipped(std::span<const std::uint8_t> data, std::size_t offset, std::uint8_t bits) {
  std::vector<std::uint8_t> copy(data.begin(), data.end());
  if (offset < copy.size()) copy[offset] ^= bits;
  return copy;
}

std::vector<std::uint8_t> WithWord16(std::span<const std::uint8_t> data, std::size_t offset, std::uint16_t value) {
  return WithWord(data, offset, value);
}

std::vector<std::uint8_t> WithWord32(std::span<const std::uint8_t> data, std::size_t offset, std::uint32_t value) {
  return WithWord(data, offset, value);
}

// Leaves sites_ empty. An empty chunk list therefore sends Next to NextAtSite, which can then do
// no more than cut or flip.
DataMutator::DataMutator(std::vector<std::uint8_t> data, std::vector<ChunkRecord> chunks, std::uint32_t seed)
    : data_(std::move(data)), chunks_(std::move(chunks)), random_(seed) {}

// Sizes and counts that readers must refuse: around the limits of the
// data and of the integer types.
std::uint32_t DataMutator::Lie() {
  static constexpr std::uint32_t kLies[] = {0, 1, 3, 4, 7, 8, 0x7FFF, 0xFFFF, 0x7FFFFFF7, 0x7FFFFFFF, 0x80000000,
                                            0xFFFFFFF8, 0xFFFFFFFF};
  // The table has 13 values, so pick runs from 0 to 14. 13 gives the data's size plus 0 to 63, and
  // 14 gives anything from 0 to the size itself.
  const auto pick = random_() % (std::size(kLies) + 2);
  if (pick < std::size(kLies)) return kLies[pick];
  const auto size = static_cast<std::uint32_t>(data_.size());
  return pick == std::size(kLies) ? size + random_() % 64 : random_() % (size + 1);
}

// Needs at least one chunk, or the modulo divides by zero; Next checks that first.
const ChunkRecord& DataMutator::AnyChunk() { return chunks_[random_() % chunks_.size()]; }

DataMutator::DataMutator(std::vector<std::uint8_t> data, std::vector<DamageSite> sites, std::uint32_t seed)
    : data_(std::move(data)), sites_(std::move(sites)), random_(seed) {}

std::vector<std::uint8_t> DataMutator::NextAtSite() {
  const std::size_t size = data_.size();
  if (sites_.empty() || random_() % 8 == 0) {
    // Cut short anywhere, or flipped bits anywhere.
    return random_() % 2 ? Truncated(data_, random_() % (size + 1))
                         : WithByteFlipped(data_, random_() % size, static_cast<std::uint8_t>(1u << (random_() % 8)));
  }
  const DamageSite& site = sites_[random_() % sites_.size()];
  switch (site.kind) {
    case DamageKind::kSize32:
      return WithWord32(data_, site.offset, Lie());
    case DamageKind::kSize16: {
      static constexpr std::uint16_t kSizes[] = {0, 1, 2, 3, 5, 6, 7, 9, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE};
      // Two draws in three use the table; the rest keep the low 16 bits of a lie, so 0x7FFFFFF7
      // becomes 0xFFF7.
      const auto lie = random_() % 3 ? kSizes[random_() % std::size(kSizes)] : static_cast<std::uint16_t>(Lie());
      return WithWord16(data_, site.offset, lie);
    }
    case DamageKind::kGroupSize: {
      static constexpr std::int16_t kSizes[] = {0, -1, -15, -16, -17, 16, 0x7FFF, -0x7FFF - 1};
      std::int16_t stored;
      // Read without a bounds check, unlike the write below: the site must have its two bytes
      // inside the data.
      std::memcpy(&stored, data_.data() + site.offset, sizeof stored);
      // Half the draws move the stored size by -4 to +4, so -100 becomes -104 to -96, and may stay
      // the same.
      const auto lie = random_() % 2 ? kSizes[random_() % std::size(kSizes)]
                                     : static_cast<std::int16_t>(stored + static_cast<int>(random_() % 9) - 4);
      return WithWord16(data_, site.offset, static_cast<std::uint16_t>(lie));
    }
    case DamageKind::kCount8: {
      static constexpr std::uint8_t kCounts[] = {0, 1, 2, 3, 0x7F, 0x80, 0xFF};
      std::vector<std::uint8_t> copy = data_;
      copy[site.offset] = random_() % 2 ? kCounts[random_() % std::size(kCounts)]
                                        : static_cast<std::uint8_t>(copy[site.offset] + 1);
      return copy;
    }
    case DamageKind::kTokenCode: {
      static constexpr std::uint32_t kCodes[] = {0, 0x20000, 0x40000, 0x180000, 0x140000, 0x160000,
                                                 0x0003FFFF, 0x0000FFFF, 0x0017FFFF, 0x00500002, 0xFFFFFFFF, 1};
      return WithWord32(data_, site.offset, kCodes[random_() % std::size(kCodes)]);
    }
    case DamageKind::kStreamEnd:
      return WithWord32(data_, site.offset, random_() % 2 ? 0x0000FFFFu : 0x180000u);
    case DamageKind::kStringEnd: {
      std::vector<std::uint8_t> copy = data_;
      // At least one byte is overwritten even when the site gives no length, and the run is cut at
      // the end of the data.
      const std::size_t end = std::min(copy.size(), site.offset + std::max<std::size_t>(site.length, 1));
      std::fill(copy.begin() + static_cast<std::ptrdiff_t>(site.offset), copy.begin() + static_cast<std::ptrdiff_t>(end),
                std::uint8_t{'A'});
      return copy;
    }
    case DamageKind::kOffset32: {
      std::int32_t offset;
      std::memcpy(&offset, data_.data() + site.offset, sizeof offset);
      // Built anew on each call because two entries depend on the stored offset: 64 gives 66 and
      // 48. Lie draws from the generator even if its entry is not picked.
      const std::int32_t lies[] = {0, 2, -2, 16, -16, offset + 2, offset - 16, static_cast<std::int32_t>(Lie())};
      return WithWord32(data_, site.offset, static_cast<std::uint32_t>(lies[random_() % std::size(lies)]));
    }
  }
  return data_;
}

std::vector<std::uint8_t> DataMutator::Next() {
  if (chunks_.empty()) return NextAtSite();
  const std::size_t size = data_.size();
  // Case 6 has no label of its own and goes to the default.
  switch (random_() % 8) {
    case 0:
      return Truncated(data_, random_() % (size + 1));
    case 1:
      return WithByteFlipped(data_, random_() % size, static_cast<std::uint8_t>(1u << (random_() % 8)));
    case 2:
      return WithWord32(data_, AnyChunk().offset + kSizeField, Lie());
    case 3:
      return WithWord32(data_, AnyChunk().offset + kDecodedSizeField, Lie());
    case 4:
      return WithWord32(data_, AnyChunk().offset + kCompressedLengthField, Lie());
    case 5:
      return WithWord16(data_, AnyChunk().offset + kFlagsField, static_cast<std::uint16_t>(random_() % 4));
    case 7: {
      // A lying word at an aligned place of a body: the sizes, counts and
      // offsets inside bank items, offset tables and property blocks.
      const ChunkRecord& chunk = AnyChunk();
      if (chunk.size < 4) return data_;
      // Keeps a 32-bit word inside the body: with 10 bytes the draw is 0 to 6, rounded down to
      // even, so the last word covers bytes 6 to 9.
      const std::size_t at = (random_() % (chunk.size - 3)) & ~std::size_t{1};
      const std::size_t offset = chunk.offset + sizeof(player::ChunkHeader) + at;
      return random_() % 2 ? WithWord32(data_, offset, Lie()) : WithWord16(data_, offset, static_cast<std::uint16_t>(Lie()));
    }
    default: {
      // Several flipped bytes inside one body.
      const ChunkRecord& chunk = AnyChunk();
      std::vector<std::uint8_t> copy = data_;
      // The size test also keeps an empty body from a modulo by zero. Flips may meet on one byte
      // or use a zero mask, so fewer than four bytes can change.
      for (int n = 0; n < 4 && chunk.size; ++n) {
        copy[chunk.offset + sizeof(player::ChunkHeader) + random_() % chunk.size] ^= static_cast<std::uint8_t>(random_());
      }
      return copy;
    }
  }
}

}  // namespace qvx::tools
