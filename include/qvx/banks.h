// The six resource banks of an application object: tables of reference-
// counted entries named by 1-based indexes. Callers get an entry's address
// and read and write its fields in place; the address stays valid until the
// entry is freed or replaced.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;

namespace qvx {

inline constexpr std::int32_t kBankImages = 0;
inline constexpr std::int32_t kBankSounds = 1;
inline constexpr std::int32_t kBankFullMasks = 2;      // at the image's index
inline constexpr std::int32_t kBankPlatformMasks = 3;  // at the image's index
inline constexpr std::int32_t kBankImageSurfaces = 4;  // at the image's index
inline constexpr std::int32_t kBankFonts = 5;
inline constexpr std::int32_t kBankCount = 6;

}  // namespace qvx

// The head of every bank entry; the kind's own header and then the data
// follow in the same block.
struct BankEntry {
  std::uint32_t headerSize;  // bytes before the data, these 16 included
  std::uint32_t dataSize;
  std::uint32_t referenceCount;
  std::uint32_t checksum;  // the 16-bit bank checksum, where the kind keeps one
};
QVX_ASSERT_SIZE(BankEntry, 16);
QVX_ASSERT_OFFSET(BankEntry, checksum, 12);

// The entry, or null (no application, bank >= 6, index 0 or above the
// bank's highest index, an empty slot, a bank without a table).
QVXS2_API BankEntry* GetBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index);
// The highest index the bank ever used; 0 without a table.
QVXS2_API std::int32_t GetBankCount(MediaApp* app, std::int32_t bank);
// Frees every entry and the table (bank 0 frees banks 2, 3 and 4 first),
// then compacts the heap; the compaction's result.
QVXS2_API int FreeBank(MediaApp* app, std::int32_t bank);
// Set or clear the bank's lock flag (-1: no bank) and count the memory lock.
QVXS2_API std::int32_t LockBank(MediaApp* app, std::int32_t bank);
QVXS2_API std::int32_t UnlockBank(MediaApp* app, std::int32_t bank);
QVXS2_API std::int32_t CompactBankHeap(MediaApp* app, std::int32_t bank);
