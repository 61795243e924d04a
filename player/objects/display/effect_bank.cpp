/*
 * Reads the effect bank in place and hands out pointers into it, not copies. The constructor takes
 * the bank's size from its memory block and leaves the count at 0 unless the whole offset table
 * fits, which makes Entry refuse every index. Entry then follows the offsets from table to entry
 * head to parameter block, checking what it finds before handing it out.
 */
#include "objects/display/effect_bank.h"

#include <cstring>

#include "qvx/effect.h"
#include "qvx/memory.h"
#include "runner/data/block_reader.h"

namespace qvx::player {

namespace {

constexpr std::size_t kEntryHead = 16;
constexpr std::size_t kParameterBlockHead = 12;

}  // namespace

EffectBank::EffectBank(const ApplicationRecord& application) {
  if (!application.effectBank) return;
  bank_ = static_cast<const std::uint8_t*>(application.effectBank);
  size_ = GetMemorySize(application.effectBank);
  BlockReader reader(bank_, size_);
  const std::uint32_t count = reader.U32();
  if (reader.ok() && reader.Holds(count, sizeof(std::uint32_t))) count_ = count;
}

const char* EffectBank::TextAt(std::size_t offset) const {
  if (offset >= size_) return nullptr;
  // The search stops at the bank's end, so strlen on a returned text cannot run past it.
  const void* end = std::memchr(bank_ + offset, 0, size_ - offset);
  return end ? reinterpret_cast<const char*>(bank_ + offset) : nullptr;
}

const char* EffectBank::TextsAt(std::size_t offset, std::uint32_t count) const {
  std::size_t at = offset;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* text = TextAt(at);
    if (!text) return nullptr;
    at += std::strlen(text) + 1;
  }
  return reinterpret_cast<const char*>(bank_ + offset);
}

std::optional<EffectBankEntry> EffectBank::Entry(std::uint32_t index) const {
  if (index >= count_) return std::nullopt;
  BlockReader offsets(bank_, size_);
  offsets.Seek(4 + std::size_t{index} * 4);
  const std::size_t entry = offsets.U32();
  BlockReader head(bank_, size_);
  // Subtracting avoids a sum that could wrap: in a bank of 100 bytes, 84 is the last offset with
  // room for the 16-byte head.
  if (!offsets.ok() || entry > size_ || size_ - entry < kEntryHead || !head.Seek(entry)) return std::nullopt;
  // These three count from the entry's start, while the offsets inside the parameter block count
  // from that block.
  const std::size_t nameOffset = head.U32();
  const std::size_t sourceOffset = head.U32();
  const std::size_t parametersOffset = head.U32();
  EffectBankEntry result;
  result.flags = head.U32();
  result.name = TextAt(entry + nameOffset);
  result.source = TextAt(entry + sourceOffset);
  if (!result.name || !result.source) return std::nullopt;
  if (parametersOffset == 0) return result;

  const std::size_t block = entry + parametersOffset;
  BlockReader parameters(bank_, size_);
  // A sum that wrapped around comes out below the entry and is refused.
  if (block < entry || !parameters.Seek(block)) return std::nullopt;
  const std::uint32_t count = parameters.U32();
  const std::size_t typesOffset = parameters.U32();
  const std::size_t namesOffset = parameters.U32();
  if (!parameters.ok() || count > INT16_MAX) return std::nullopt;
  // Returning here keeps types and names null; TextsAt would check nothing for a count of 0.
  if (count == 0) return result;
  const std::size_t types = block + typesOffset;
  if (types < block || types > size_ || size_ - types < count) return std::nullopt;
  const char* names = TextsAt(block + namesOffset, count);
  if (block + namesOffset < block || !names) return std::nullopt;
  result.parameterCount = static_cast<std::int32_t>(count);
  result.types = bank_ + types;
  result.parameterNames = names;
  return result;
}

std::int32_t EffectParameterTypeOf(std::uint8_t bankType) {
  switch (bankType) {
    case kEffectBankFloat:
      return kEffectParameterFloat;
    case kEffectBankImage:
      return kEffectParameterTexture;
    default:
      return kEffectParameterInteger;
  }
}

}  // namespace qvx::player
