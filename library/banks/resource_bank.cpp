/*
 * Keeps numbered, reference-counted entries in per-bank tables of pointers. Callers use indexes
 * from 1, while slots count from 0, and 0 means no entry. A table is made on first use and
 * replaced by a larger block when it fills, so table and slot pointers must be fetched again after
 * growth; the entries are separate blocks and stay where they are. Changes to slots also go to the
 * bank's optional duplicate index, which would otherwise answer from old contents.
 */
#include "banks/resource_bank.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>

#include "app/media_app.h"
#include "banks/duplicate_index.h"
#include "qvx/memory.h"
#include "qvx/surface_implementation.h"
#include "sound/sound_entry.h"

namespace qvx::lib {

namespace {

constexpr std::uint32_t kHeadSize = sizeof(BankEntry);
// No table or entry grows past what a 32-bit size can name.
constexpr std::uint64_t kLargestBlock = std::numeric_limits<std::int32_t>::max();

bool IsBank(const MediaApp* app, std::int32_t bank) { return app && bank >= 0 && bank < kBankCount; }

// A reference, so that creating, growing and freeing can replace the bank's pointer. It checks
// nothing; IsBank has to hold first.
ResourceBank*& TableOf(MediaApp* app, std::int32_t bank) { return app->banks[bank]; }

// The table's slot of an index, or null when the bank has no table or the
// index is 0 or above the highest one.
BankEntry** SlotOf(MediaApp* app, std::int32_t bank, std::int32_t index) {
  if (!IsBank(app, bank) || index <= 0) return nullptr;
  ResourceBank* table = TableOf(app, bank);
  if (!table || static_cast<std::uint32_t>(index) > table->highestIndex) return nullptr;
  // The slot address points into the table block and becomes stale when GrowBankTable replaces it.
  return &table->Slots()[index - 1];
}

// Entry blocks have at least 8 spare bytes: (header + data + 15) rounded
// down to 8. 0 when the sizes cannot make an entry.
std::size_t EntryBlockSize(std::uint32_t headerSize, std::uint32_t dataSize) {
  if (headerSize < kHeadSize) return 0;
  // The sum is taken in 64 bits so that two large sizes cannot wrap. Header and data of 104 bytes
  // give 112, with 8 spare; 97 bytes also give 112, with 15 spare.
  const std::uint64_t size = (std::uint64_t{headerSize} + dataSize + 15) & ~std::uint64_t{7};
  return size > kLargestBlock ? 0 : static_cast<std::size_t>(size);
}

// Returns 0 when the table would be too large, which NewTable treats as failure.
std::size_t TableBytes(std::uint64_t slots) {
  const std::uint64_t bytes = sizeof(ResourceBank) + slots * sizeof(BankEntry*);
  return bytes > kLargestBlock ? 0 : static_cast<std::size_t>(bytes);
}

// Rounds up to a multiple of the step: one slot more than a step gives two steps. An exact
// multiple stays as it is.
std::uint64_t RoundToTableStep(std::uint64_t slots) {
  return (slots + kBankTableStep - 1) / kBankTableStep * kBankTableStep;
}

ResourceBank* NewTable(std::uint64_t capacity) {
  const std::size_t bytes = TableBytes(capacity);
  void* block = nullptr;
  // Zeroed memory is what makes the new table valid: empty slots, highest index 0, first free slot
  // 0 and no duplicate index.
  if (!bytes || !AllocZeroedMemory(bytes, &block)) return nullptr;
  auto* table = static_cast<ResourceBank*>(block);
  table->capacity = static_cast<std::uint32_t>(capacity);
  return table;
}

// Frees just the table block. Its entries and duplicate index must already be freed or have been
// taken over by another table.
void FreeTable(ResourceBank* table) {
  void* block = table;
  FreeMemory(&block);
}

// The search for equal entries reads a changed slot again.
void SlotChanged(ResourceBank* table, std::uint32_t slot) {
  if (table->duplicates) table->duplicates->SlotChanged(slot);
}

// Empties a slot whose entry was freed.
void ClearSlot(ResourceBank* table, std::uint32_t slot) {
  table->Slots()[slot] = nullptr;
  // No slot below firstFree is empty, which lets AddBankEntry start its search there. The highest
  // index is not lowered, so other entries keep their numbers.
  if (slot < table->firstFree) table->firstFree = slot;
  SlotChanged(table, slot);
}

// The search for an equal entry without the bank's index, when there is no
// memory for one.
std::int32_t FindByWalking(ResourceBank* table, const BankEntry* entry) {
  // The common head is left out of the comparison, so entries with different reference counts can
  // still be equal. The header size must be at least the head's, or this subtraction would wrap.
  const std::size_t compared = std::size_t{entry->headerSize} - kHeadSize + entry->dataSize;
  const BankEntry* const* slots = table->Slots();
  for (std::uint32_t i = 0; i < table->highestIndex; ++i) {
    const BankEntry* other = slots[i];
    if (!other || other == entry) continue;
    // The cheap fields rule out most candidates; equal checksums alone prove nothing, so the bytes
    // are compared afterwards.
    if (other->checksum != entry->checksum || other->dataSize != entry->dataSize ||
        other->headerSize != entry->headerSize) {
      continue;
    }
    if (CompareBankBlocks(other + 1, entry + 1, compared) == 0) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Frees an entry; the texture of a cached image surface goes with it.
void FreeEntry(std::int32_t bank, BankEntry* entry) {
  // The header must reach as far as the flags field before the block is read as a
  // CachedTextureEntry.
  if (bank == kBankImageSurfaces && entry->headerSize >= offsetof(CachedTextureEntry, flags)) {
    ReleaseCachedTexture(reinterpret_cast<CachedTextureEntry*>(entry));
  }
  FreeBankEntryMemory(entry);
}

// A new entry block filled from `source`, or with a fresh head of
// reference count 1; null when the sizes are refused or memory is short.
BankEntry* NewEntry(std::uint32_t headerSize, std::uint32_t dataSize, std::uint32_t flags, const void* source) {
  const std::size_t size = EntryBlockSize(headerSize, dataSize);
  if (!size) return nullptr;
  auto* entry = static_cast<BankEntry*>(AllocBankEntryMemory(size, flags));
  if (!entry) return nullptr;
  if (source) {
    // The source supplies the head too, so sizes and reference count come from it. It must hold
    // header and data in one contiguous block.
    std::memcpy(entry, source, std::size_t{headerSize} + dataSize);
  } else {
    // Without the zeroed flag the data part stays uninitialised; only the header is cleared.
    if (!(flags & kBankEntryZeroed)) std::memset(entry, 0, headerSize);
    entry->headerSize = headerSize;
    entry->dataSize = dataSize;
    entry->referenceCount = 1;
  }
  return entry;
}

void RaiseHighestIndex(ResourceBank* table, std::uint32_t index) {
  if (index > table->highestIndex) table->highestIndex = index;
}

}  // namespace

std::int32_t AddBankEntry(MediaApp* app, std::int32_t bank, std::uint32_t headerSize, std::uint32_t dataSize,
                          std::uint32_t flags, const void* source) {
  if (!IsBank(app, bank)) return 0;
  if (!TableOf(app, bank) && !CreateBankTable(app, bank, kBankTableStep)) return 0;
  std::uint32_t slot = 0;
  {
    ResourceBank* table = TableOf(app, bank);
    BankEntry** slots = table->Slots();
    // With slots 0 and 2 in use and firstFree at 1, the new entry takes slot 1 and gets index 2.
    slot = table->firstFree;
    while (slot < table->capacity && slots[slot]) ++slot;
    // A full table grows by at least one slot, rounded up to the table step. If making the entry
    // fails afterwards, the larger table simply stays.
    if (slot == table->capacity && !GrowBankTable(app, bank, table->capacity + 1)) return 0;
  }
  BankEntry* entry = NewEntry(headerSize, dataSize, flags, source);
  if (!entry) return 0;
  // Growth may have replaced the table, so the pointer from the search above cannot be reused.
  ResourceBank* table = TableOf(app, bank);
  table->Slots()[slot] = entry;
  table->firstFree = slot + 1;
  SlotChanged(table, slot);
  RaiseHighestIndex(table, slot + 1);
  return static_cast<std::int32_t>(slot + 1);
}

std::int32_t SetBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index, std::uint32_t headerSize,
                          std::uint32_t dataSize, std::uint32_t flags, const void* source) {
  if (!IsBank(app, bank) || index <= 0) return 0;
  const auto wanted = static_cast<std::uint32_t>(index);
  if (!TableOf(app, bank)) {
    if (!CreateBankTable(app, bank, wanted > kBankTableStep ? wanted : kBankTableStep)) return 0;
  } else if (TableOf(app, bank)->highestIndex < wanted && !GrowBankTable(app, bank, wanted)) {
    return 0;
  }
  // The new entry is complete before the old one is freed, so a failure leaves the old entry in
  // place and the source may lie inside it.
  BankEntry* entry = NewEntry(headerSize, dataSize, flags, source);
  if (!entry) return 0;
  ResourceBank* table = TableOf(app, bank);
  BankEntry*& slot = table->Slots()[wanted - 1];
  std::uint32_t carried = 0;
  if (BankEntry* old = slot) {
    carried = old->referenceCount;
    FreeEntry(bank, old);
  }
  slot = entry;
  // References belong to the index, not to the block, so the old count carries over. A slot that
  // was empty gets 0, whatever the source's head said; the caller sets a count if it needs one.
  entry->referenceCount = carried;
  SlotChanged(table, wanted - 1);
  RaiseHighestIndex(table, wanted);
  return index;
}

// Returns the references left, or -1 when the index has no slot. A count of 2 drops to 1 and the
// entry stays; the next release frees it and returns 0, the same result as for an empty slot.
std::int32_t ReleaseBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index) {
  BankEntry** slot = SlotOf(app, bank, index);
  if (!slot) return -1;
  BankEntry* entry = *slot;
  if (!entry) return 0;
  // An entry may already stand at 0, as SetBankEntry can leave it; it is freed without the count
  // wrapping.
  if (entry->referenceCount > 0) --entry->referenceCount;
  const std::uint32_t left = entry->referenceCount;
  if (left == 0) {
    FreeEntry(bank, entry);
    ClearSlot(TableOf(app, bank), static_cast<std::uint32_t>(index - 1));
  }
  return static_cast<std::int32_t>(left);
}

// Frees the entry whatever its reference count, unlike ReleaseBankEntry.
void RemoveBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index) {
  BankEntry** slot = SlotOf(app, bank, index);
  if (!slot || !*slot) return;
  FreeEntry(bank, *slot);
  ClearSlot(TableOf(app, bank), static_cast<std::uint32_t>(index - 1));
}

// For callers that wrote into an entry in place: the duplicate index learns of changes through
// this call.
void BankEntryChanged(MediaApp* app, std::int32_t bank, std::int32_t index) {
  if (SlotOf(app, bank, index)) SlotChanged(TableOf(app, bank), static_cast<std::uint32_t>(index - 1));
}

std::int32_t AddBankEntryReference(MediaApp* app, std::int32_t bank, std::int32_t index) {
  BankEntry** slot = SlotOf(app, bank, index);
  if (!slot || !*slot) return 0;
  return static_cast<std::int32_t>(++(*slot)->referenceCount);
}

std::int32_t FindDuplicateBankEntry(MediaApp* app, std::int32_t bank, const BankEntry* entry) {
  if (!IsBank(app, bank) || !entry || entry->headerSize < kHeadSize) return 0;
  ResourceBank* table = TableOf(app, bank);
  if (!table) return 0;
  try {
    // The index is built on the first search and belongs to the table, which deletes it in
    // FreeBankTable.
    if (!table->duplicates) table->duplicates = new DuplicateIndex;
    const std::int64_t slot = table->duplicates->Find(table->Slots(), table->highestIndex, entry);
    // Adding 1 turns a zero-based slot into a bank index, and -1 into 0 for no match.
    return static_cast<std::int32_t>(slot + 1);
  } catch (const std::bad_alloc&) {
    return FindByWalking(table, entry);
  }
}

bool CreateBankTable(MediaApp* app, std::int32_t bank, std::uint32_t capacity) {
  // An existing table is refused, since overwriting its pointer would lose its entries.
  if (!IsBank(app, bank) || TableOf(app, bank)) return false;
  ResourceBank* table = NewTable(capacity);
  if (!table) return false;
  TableOf(app, bank) = table;
  return true;
}

bool GrowBankTable(MediaApp* app, std::int32_t bank, std::uint32_t needed) {
  if (!IsBank(app, bank)) return false;
  ResourceBank* old = TableOf(app, bank);
  if (!old) return CreateBankTable(app, bank, static_cast<std::uint32_t>(RoundToTableStep(needed)));
  if (old->capacity >= needed) return true;
  const std::uint64_t capacity = RoundToTableStep(needed);
  if (capacity > std::numeric_limits<std::uint32_t>::max()) return false;
  ResourceBank* table = NewTable(capacity);
  if (!table) return false;
  // The head and the used slots; the slots above the highest index are empty.
  std::memcpy(table, old, TableBytes(old->highestIndex));
  // Set after the copy, which brought the old capacity along.
  table->capacity = static_cast<std::uint32_t>(capacity);
  FreeTable(old);
  TableOf(app, bank) = table;
  return true;
}

void FreeBankTable(MediaApp* app, std::int32_t bank) {
  if (!IsBank(app, bank)) return;
  // Masks and cached surfaces belong to the images at their index.
  if (bank == kBankImages) {
    for (std::int32_t cache : {kBankFullMasks, kBankPlatformMasks, kBankImageSurfaces}) FreeBankTable(app, cache);
  }
  ResourceBank*& table = TableOf(app, bank);
  if (!table) return;
  BankEntry** slots = table->Slots();
  for (std::uint32_t i = 0; i < table->highestIndex; ++i) {
    // Entries go regardless of their reference counts.
    if (slots[i]) FreeEntry(bank, slots[i]);
  }
  delete table->duplicates;
  FreeTable(table);
  table = nullptr;
}

void* AllocBankEntryMemory(std::size_t size, std::uint32_t flags) {
  void* block = nullptr;
  const Bool32 made = (flags & kBankEntryZeroed) ? AllocZeroedMemory(size, &block) : AllocMemory(size, &block);
  return made ? block : nullptr;
}

// FreeMemory receives the address of this parameter, so the caller's own pointer is not cleared.
void FreeBankEntryMemory(void* entry) { FreeMemory(&entry); }

void ReleaseCachedTexture(CachedTextureEntry* entry) {
  cSurfaceImplementation* texture = entry->texture;
  // Detached before the release, so a second call on the same entry does nothing.
  entry->texture = nullptr;
  if (texture) texture->Release();
}

std::uint16_t ComputeBankChecksum(const void* block, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    sum = static_cast<std::uint16_t>(sum + bytes[i]);
    // Rotating left by one bit makes the sum depend on byte order: 1, 2 gives 8, while 2, 1 gives
    // 10. An empty block gives 0.
    sum = static_cast<std::uint16_t>((sum << 1) | (sum >> 15));
  }
  return sum;
}

std::int32_t CompareBankBlocks(const void* a, const void* b, std::size_t length) {
  return std::memcmp(a, b, length) == 0 ? 0 : 1;
}

}  // namespace qvx::lib

// The entry still belongs to the bank; the pointer lasts until the entry is freed or replaced,
// even if the table grows.
BankEntry* GetBankEntry(MediaApp* app, std::int32_t bank, std::int32_t index) {
  BankEntry** slot = qvx::lib::SlotOf(app, bank, index);
  return slot ? *slot : nullptr;
}

// This is the highest index reached, not the number of live entries: gaps count, and releasing the
// last entry does not lower it.
std::int32_t GetBankCount(MediaApp* app, std::int32_t bank) {
  if (!qvx::lib::IsBank(app, bank) || !app->banks[bank]) return 0;
  return static_cast<std::int32_t>(app->banks[bank]->highestIndex);
}

int FreeBank(MediaApp* app, std::int32_t bank) {
  // Samples playing from the sound bank stream from its entries' data.
  if (bank == qvx::kBankSounds) qvx::lib::StopBankSamples(app, 0);
  qvx::lib::FreeBankTable(app, bank);
  return CompactMemory();
}

// The memory counter rises even when the bank has no table, so pair each call with UnlockBank.
std::int32_t LockBank(MediaApp* app, std::int32_t bank) {
  if (qvx::lib::IsBank(app, bank) && app->banks[bank]) app->banks[bank]->flags |= qvx::kBankLocked;
  IncrementMemoryCounter();
  return 0;
}

std::int32_t UnlockBank(MediaApp* app, std::int32_t bank) {
  if (qvx::lib::IsBank(app, bank) && app->banks[bank]) app->banks[bank]->flags &= ~qvx::kBankLocked;
  DecrementMemoryCounter();
  return 0;
}

// Neither argument matters: compaction is not limited to one bank.
std::int32_t CompactBankHeap(MediaApp*, std::int32_t) {
  CompactMemory();
  return 0;
}
