// The generic side of the resource banks that every bank kind (images,
// sounds, masks, cached surfaces, fonts) builds on: tables of entry slots,
// entries with their reference counts, the bank checksum and the search for
// an equal entry.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/banks.h"

struct MediaApp;
class cSurfaceImplementation;

namespace qvx::lib {
class DuplicateIndex;
}

// One bank's table: the head, then `capacity` slots, slot i holding the
// entry of index i + 1. No caller outside the banks receives a table, so
// its head is the library's own.
struct ResourceBank {
  std::uint32_t highestIndex;  // the highest index ever used; never lowered
  std::uint32_t capacity;      // slots; a multiple of 256 after growth
  std::uint32_t flags;         // kBankLocked
  std::uint32_t firstFree;     // no slot below this one is empty
  qvx::lib::DuplicateIndex* duplicates;  // made by the first search for an equal entry

  BankEntry** Slots() { return reinterpret_cast<BankEntry**>(this + 1); }
};
static_assert(sizeof(ResourceBank) % alignof(BankEntry*) == 0);

// An entry of bank 4: the converted surface an image is drawn with.
struct CachedTextureEntry {
  BankEntry head;  // header size 32 on i686, no data
  cSurfaceImplementation* texture;
  std::uint32_t flags;  // kTextureKeep
  std::uint32_t lastUseTime;  // timeGetTime of the last use
  std::uint32_t lastUsePass;  // the application's drawPassCount at the last use
};
QVX_ASSERT_SIZE_I686(CachedTextureEntry, 32);
QVX_ASSERT_OFFSET_I686(CachedTextureEntry, texture, 16);

namespace qvx {

inline constexpr std::uint32_t kBankLocked = 0x1;
inline constexpr std::uint32_t kBankTableStep = 256;
// Entry allocation flag: the block is zero-filled.
inline constexpr std::uint32_t kBankEntryZeroed = 0x40;

}  // namespace qvx

namespace qvx::lib {

// A new entry in the first free slot (the table made or grown as needed),
// filled from `source` (header size + data size bytes, its head included)
// or with a fresh head of reference count 1. Its index, 0 on failure.
std::int32_t AddBankEntry(MediaApp* app, std::int32_t bank, std::uint32_t headerSize, std::uint32_t dataSize,
                          std::uint32_t flags, const void* source);
// A new entry at `index`, replacing the entry there, whose reference count
// it takes over (0 for an empty slot). The index, 0 on failure.
std::int32_t SetBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index, std::uint32_t headerSize,
                          std::uint32_t dataSize, std::uint32_t flags, const void* source);
// One reference less, freeing the entry at 0: the count left, 0 for an
// empty slot, -1 for a bad bank or index.
std::int32_t ReleaseBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index);
// Frees the entry whatever its reference count and empties its slot.
void RemoveBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index);
// The entry's checksum or contents were changed in place: the search for
// an equal entry reads them again.
void BankEntryChanged(MediaApp* app, std::int32_t bank, std::int32_t index);
// One reference more: the new count, 0 for a bad index or an empty slot.
std::int32_t AddBankEntryReference(MediaApp* app, std::int32_t bank, std::int32_t index);
// Another entry of the bank whose checksum, sizes and bytes from offset 16
// on equal `entry`'s (reference counts aside): its index, 0 when none.
std::int32_t FindDuplicateBankEntry(MediaApp* app, std::int32_t bank, const BankEntry* entry);

bool CreateBankTable(MediaApp* app, std::int32_t bank, std::uint32_t capacity);
// Grows the table to hold `needed` slots (rounded up to a multiple of 256);
// false, keeping the table, when memory is short.
bool GrowBankTable(MediaApp* app, std::int32_t bank, std::uint32_t needed);
// Frees every entry and the table (bank 0 frees banks 2, 3 and 4 first),
// without the compaction of FreeBank.
void FreeBankTable(MediaApp* app, std::int32_t bank);

// An entry block of `size` bytes (zero-filled with kBankEntryZeroed).
void* AllocBankEntryMemory(std::size_t size, std::uint32_t flags);
void FreeBankEntryMemory(void* entry);
// Releases the texture of a bank-4 entry and clears the pointer.
void ReleaseCachedTexture(CachedTextureEntry* entry);

// The 16-bit bank checksum: each byte added, then the sum rotated left by one.
std::uint16_t ComputeBankChecksum(const void* block, std::size_t length);
// 0 when the blocks are equal, 1 when not.
std::int32_t CompareBankBlocks(const void* a, const void* b, std::size_t length);

}  // namespace qvx::lib
