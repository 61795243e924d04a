/*
 * Stores separately allocated entries behind a growing pointer array and finds them by a
 * case-insensitive key. A search hashes the key, probes the index for an entry number and compares
 * that entry's key; without an index it walks the array. Adding makes room first, then allocates
 * the entry and enters it in the index. The index holds entry numbers, not pointers, so an entry
 * can move in memory without being indexed again.
 */
#include "runner/persistence/global_object_store.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "qvx/memory.h"

namespace qvx::player {

namespace {

// Keys are short (a 23-character name, "::" and a kind): longer ones are
// compared in pieces of this size.
constexpr std::size_t kFoldPiece = 64;
// Keeps the blocks behind the key at a multiple of 8 bytes from the entry's start, as blocks with
// 8-byte fields need.
constexpr std::size_t kKeyAlignment = 8;

// Keys compare and hash by their upper-case form, one rule for both.
template <typename Visit>
void ForEachFoldedPiece(std::wstring_view key, Visit visit) {
  // CharUpperBuffW changes its buffer in place, so the folding works on a copy and the caller's
  // key stays as it is. A key of 130 characters is visited as pieces of 64, 64 and 2.
  wchar_t piece[kFoldPiece];
  for (std::size_t at = 0; at < key.size(); at += kFoldPiece) {
    const std::size_t length = std::min(kFoldPiece, key.size() - at);
    std::copy_n(key.data() + at, length, piece);
    CharUpperBuffW(piece, static_cast<DWORD>(length));
    visit(std::wstring_view(piece, length), at);
  }
}

// FNV-1a over the 16-bit units of the folded key. The hash carries over from piece to piece, so
// the piece size does not affect the result; the multiplication is meant to wrap at 32 bits.
std::uint32_t KeyHash(std::wstring_view key) {
  std::uint32_t hash = 2166136261u;
  ForEachFoldedPiece(key, [&](std::wstring_view piece, std::size_t) {
    for (const wchar_t c : piece) hash = (hash ^ static_cast<std::uint16_t>(c)) * 16777619u;
  });
  return hash;
}

bool SameKey(std::wstring_view a, std::wstring_view b) {
  // Folding keeps the number of characters, so keys of different length cannot match.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  std::wstring folded(a.size(), L'\0');
  ForEachFoldedPiece(a, [&](std::wstring_view piece, std::size_t at) {
    std::copy(piece.begin(), piece.end(), folded.begin() + static_cast<std::ptrdiff_t>(at));
  });
  bool same = true;
  ForEachFoldedPiece(b, [&](std::wstring_view piece, std::size_t at) {
    same = same && std::wstring_view(folded).substr(at, piece.size()) == piece;
  });
  return same;
}

// Counts the terminator and rounds up: 5 characters take 12 bytes and give 16, while 23 characters
// take exactly 48.
std::size_t KeyBytes(std::size_t length) {
  const std::size_t bytes = (length + 1) * sizeof(wchar_t);
  return (bytes + kKeyAlignment - 1) / kKeyAlignment * kKeyAlignment;
}

const wchar_t* KeyOf(const GlobalObjectEntry& entry) {
  return reinterpret_cast<const wchar_t*>(reinterpret_cast<const std::uint8_t*>(&entry) + sizeof entry);
}

// The entry's bytes for a key and its blocks; 0 when the size does not fit.
std::size_t EntryBytes(std::size_t keyLength, std::uint32_t blocks, std::uint32_t blockSize) {
  // Computed in 64 bits, because the product of two 32-bit numbers could wrap in a 32-bit size_t
  // and pass as a small size.
  const std::uint64_t bytes = std::uint64_t{blocks} * blockSize + GlobalEntryBlocksOffset(keyLength);
  return bytes > static_cast<std::uint64_t>(PTRDIFF_MAX) ? 0 : static_cast<std::size_t>(bytes);
}

// Places the entry's number (+ 1) in its key's chain of the index.
void IndexEntry(GlobalObjectStore& store, std::uint32_t number) {
  // The index size is a power of two, so the mask acts as a modulo. The probe below ends because
  // an index at most half full has an empty slot.
  const std::uint32_t mask = store.indexSize - 1;
  std::uint32_t slot = KeyHash(GlobalEntryKey(*store.entries[number])) & mask;
  while (store.index[slot]) slot = (slot + 1) & mask;
  store.index[slot] = number + 1;
}

// An index with room for the store's capacity, at most half full; false
// (no index, searches walk the entries) when memory runs out.
bool RebuildIndex(GlobalObjectStore& store) {
  FreeBlock(store.index);
  store.indexSize = 0;
  // Doubling from 16 keeps the size a power of two: a capacity of 256 gives 512 slots. Slots
  // depend on the size, so all entries are placed anew.
  std::uint32_t size = 16;
  while (size < 2 * store.capacity) size *= 2;
  if (!AllocateBlock(size, store.index)) return false;
  store.indexSize = size;
  for (std::uint32_t i = 0; i < store.count; ++i) IndexEntry(store, i);
  return true;
}

bool MakeRoom(GlobalObjectStore*& store) {
  if (!store) {
    if (!AllocateBlock(1, store)) return false;
  }
  if (store->count < store->capacity) return true;
  const std::uint32_t capacity = store->capacity + kGlobalStoreStep;
  GlobalObjectEntry** entries = store->entries;
  // Works on a local pointer, so the store's array and capacity change only once the allocation
  // has succeeded.
  if (entries ? !ReallocateBlock(capacity, entries) : !AllocateBlock(capacity, entries)) return false;
  std::fill(entries + store->capacity, entries + capacity, nullptr);
  store->entries = entries;
  store->capacity = capacity;
  // The result can be ignored: without an index FindGlobalEntry still finds entries, only more
  // slowly.
  RebuildIndex(*store);
  return true;
}

}  // namespace

std::wstring_view GlobalEntryKey(const GlobalObjectEntry& entry) { return KeyOf(entry); }

std::size_t GlobalEntryBlocksOffset(std::size_t keyLength) { return sizeof(GlobalObjectEntry) + KeyBytes(keyLength); }

// The block number is not checked, so it must be below blockCount. With a key of 23 characters and
// blocks of 12 bytes, block 2 starts at 8 + 48 + 24 = 80.
std::uint8_t* GlobalEntryBlock(GlobalObjectEntry& entry, std::uint32_t block) {
  return reinterpret_cast<std::uint8_t*>(&entry) + GlobalEntryBlocksOffset(GlobalEntryKey(entry).size()) +
         std::size_t{block} * entry.blockSize;
}

std::size_t GlobalEntryBytes(const GlobalObjectEntry& entry) {
  return EntryBytes(GlobalEntryKey(entry).size(), entry.blockCount, entry.blockSize);
}

GlobalObjectEntry* FindGlobalEntry(const GlobalObjectStore& store, std::wstring_view key) {
  if (!store.index || !store.indexSize) {
    for (std::uint32_t i = 0; i < store.count; ++i) {
      if (store.entries[i] && SameKey(GlobalEntryKey(*store.entries[i]), key)) return store.entries[i];
    }
    return nullptr;
  }
  const std::uint32_t mask = store.indexSize - 1;
  // Colliding keys share a chain, so the key itself is compared at each step. The first empty slot
  // proves the key absent.
  for (std::uint32_t slot = KeyHash(key) & mask; store.index[slot]; slot = (slot + 1) & mask) {
    GlobalObjectEntry* entry = store.entries[store.index[slot] - 1];
    if (SameKey(GlobalEntryKey(*entry), key)) return entry;
  }
  return nullptr;
}

// Does not look for an existing entry with the same key; callers search with FindGlobalEntry
// first. The count advances only after both allocations have succeeded, so a failure leaves no
// half-made entry.
GlobalObjectEntry* AddGlobalEntry(GlobalObjectStore*& store, std::wstring_view key, std::uint32_t blocks,
                                  std::uint32_t blockSize) {
  const std::size_t bytes = EntryBytes(key.size(), blocks, blockSize);
  if (!bytes || !MakeRoom(store)) return nullptr;
  std::uint8_t* block = nullptr;
  if (!AllocateBlock(bytes, block)) return nullptr;
  auto* entry = reinterpret_cast<GlobalObjectEntry*>(block);
  entry->blockCount = blocks;
  entry->blockSize = blockSize;
  // No terminator is copied: the zeroed allocation supplies it, and the key's length is later
  // found by it.
  std::copy(key.begin(), key.end(), reinterpret_cast<wchar_t*>(block + sizeof *entry));
  const std::uint32_t number = store->count++;
  store->entries[number] = entry;
  if (store->index || RebuildIndex(*store)) IndexEntry(*store, number);
  return entry;
}

GlobalObjectEntry* ResizeGlobalEntry(GlobalObjectStore& store, GlobalObjectEntry* entry, std::uint32_t blocks,
                                     std::uint32_t blockSize) {
  const std::size_t keyLength = GlobalEntryKey(*entry).size();
  const std::size_t bytes = EntryBytes(keyLength, blocks, blockSize);
  if (!bytes) return nullptr;
  const std::size_t start = GlobalEntryBlocksOffset(keyLength);
  std::uint8_t* block = nullptr;
  if (!AllocateBlock(bytes, block)) return nullptr;
  auto* source = reinterpret_cast<std::uint8_t*>(entry);
  // Takes the header and the padded key in one piece; the header's two numbers are replaced
  // further down.
  std::memcpy(block, source, start);
  const std::size_t kept = std::min(entry->blockSize, blockSize);
  for (std::uint32_t i = 0; i < std::min(entry->blockCount, blocks); ++i) {
    // Blocks are copied one by one because their spacing changes: from 424 to 600 bytes, block 1
    // moves from start + 424 to start + 600, and its last 176 bytes stay zero.
    std::memcpy(block + start + std::size_t{i} * blockSize, source + start + std::size_t{i} * entry->blockSize, kept);
  }
  auto* grown = reinterpret_cast<GlobalObjectEntry*>(block);
  grown->blockCount = blocks;
  grown->blockSize = blockSize;
  // The entry keeps its number and key, so the index stays valid. The store is redirected before
  // the old block is freed; callers must go on with the returned pointer, as the old one is dead.
  std::replace(store.entries, store.entries + store.count, entry, grown);
  FreeBlock(entry);
  return grown;
}

}  // namespace qvx::player
