// The application's effect bank as it lies in memory: a count, then an
// offset per entry from the bank's start; each entry names its effect,
// holds its source and flags and, optionally, a block of parameter types
// and names. The bank comes from the application data, so every offset,
// count and text is checked against the bank before it is handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "qvx/application_record.h"

namespace qvx::player {

// Parameter types of a bank entry; any other byte is an integer.
inline constexpr std::uint8_t kEffectBankFloat = 1;
inline constexpr std::uint8_t kEffectBankImage = 3;

// One entry; every pointer leads into the bank, which lives as long as the
// application. Texts are zero-ended inside the bank.
struct EffectBankEntry {
  const char* name = nullptr;
  const char* source = nullptr;
  std::uint32_t flags = 0;
  std::int32_t parameterCount = 0;
  const std::uint8_t* types = nullptr;  // parameterCount bytes, null without parameters
  const char* parameterNames = nullptr;  // parameterCount zero-ended names one after the other
};

class EffectBank {
 public:
  explicit EffectBank(const ApplicationRecord& application);

  // 0 without a bank or when the bank cannot hold its offsets.
  std::uint32_t count() const { return count_; }
  // Null for an index at or beyond the count, or an entry that reaches
  // past the bank.
  std::optional<EffectBankEntry> Entry(std::uint32_t index) const;

 private:
  // The zero-ended text at `offset`, null when it does not end in the bank.
  const char* TextAt(std::size_t offset) const;
  const char* TextsAt(std::size_t offset, std::uint32_t count) const;

  const std::uint8_t* bank_ = nullptr;
  std::size_t size_ = 0;
  std::uint32_t count_ = 0;
};

// The type an effect object keeps for a bank type byte.
std::int32_t EffectParameterTypeOf(std::uint8_t bankType);

}  // namespace qvx::player
