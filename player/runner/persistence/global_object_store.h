// The store of global objects: the state of every object whose definition
// is marked global, kept by the application from the end of one frame run
// to the start of the next. One entry per object-info name and kind, one
// block per instance in the object-info's instance order. Position files
// save and load it whole; entries are walked through the helpers below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qvx/abi.h"

// A heap block of the library's: the block count and size, then the key
// (a zero-terminated wide string, padded to 8 bytes), then the blocks.
struct GlobalObjectEntry {
  std::uint32_t blockCount;
  std::uint32_t blockSize;
};
QVX_ASSERT_SIZE(GlobalObjectEntry, 8);

// Entries grow in steps of 256; new room is zeroed. `index` finds a key's
// entry without walking them all (see global_object_store.cpp).
struct GlobalObjectStore {
  std::uint32_t count;
  std::uint32_t capacity;
  GlobalObjectEntry** entries;
  std::uint32_t* index;  // open addressing over `indexSize` slots: entry + 1, 0 empty
  std::uint32_t indexSize;
};

namespace qvx::player {

inline constexpr std::uint32_t kGlobalStoreStep = 256;

// A text object's block: its text (a heap copy, or null), the size of its
// text buffer in bytes, and the first word of its counter-and-text part.
struct GlobalTextBlock {
  wchar_t* text;
  std::uint32_t bufferSize;
  std::uint32_t field;
};
QVX_ASSERT_SIZE_I686(GlobalTextBlock, 12);
// A counter's block: the two 8-byte value fields of its counter part, then
// six 32-bit fields of it.
inline constexpr std::uint32_t kGlobalCounterBlockSize = 40;
// A block of alterable values is never smaller.
inline constexpr std::uint32_t kGlobalValuesBlockMinimum = 424;

std::wstring_view GlobalEntryKey(const GlobalObjectEntry& entry);
// Where the blocks start, and the entry's whole size in bytes.
std::size_t GlobalEntryBlocksOffset(std::size_t keyLength);
std::uint8_t* GlobalEntryBlock(GlobalObjectEntry& entry, std::uint32_t block);
std::size_t GlobalEntryBytes(const GlobalObjectEntry& entry);

// The entry whose key equals `key` without regard to case, or null.
GlobalObjectEntry* FindGlobalEntry(const GlobalObjectStore& store, std::wstring_view key);

// A new zeroed entry of `blocks` blocks of `blockSize` bytes for the key,
// added to the store (made on first use); null when memory runs out.
GlobalObjectEntry* AddGlobalEntry(GlobalObjectStore*& store, std::wstring_view key, std::uint32_t blocks,
                                  std::uint32_t blockSize);
// The entry with its blocks grown to `blocks` blocks of `blockSize` bytes
// (new bytes zeroed, the old blocks kept at their place in the new size);
// the entry moves, the store follows. Null, with the old entry kept, when
// memory runs out.
GlobalObjectEntry* ResizeGlobalEntry(GlobalObjectStore& store, GlobalObjectEntry* entry, std::uint32_t blocks,
                                     std::uint32_t blockSize);

}  // namespace qvx::player
