// The store of global objects in a position file. Entries are written as
// a 32-bit target keeps them, so a file is the same from either build: a
// text object's block is 12 bytes whose text pointer is 0, its texts
// following the entry.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runner/data/heap_string.h"
#include "runner/persistence/global_object_store.h"
#include "runner/persistence/global_objects.h"
#include "runner/persistence/position_sections.h"

namespace qvx::player {

namespace {

// A text block has two sizes: these 12 bytes in the file and sizeof(GlobalTextBlock) in memory.
// SaveEntry and LoadEntry translate between them; blocks of other sizes are stored byte for byte.
constexpr std::uint32_t kStoredTextBlockSize = 12;
// Checked before the loader sets memory aside, so a damaged size word cannot ask for more than 256
// MB.
constexpr std::uint32_t kLargestStoredEntry = 1u << 28;
constexpr std::uint32_t kLongestStoredText = 1u << 20;
constexpr std::size_t kEntryHead = sizeof(GlobalObjectEntry);

// The block size alone marks an entry as text; nothing else in the entry is consulted.
bool IsTextEntry(const GlobalObjectEntry& entry) { return entry.blockSize == sizeof(GlobalTextBlock); }

void SaveEntry(PositionWriter& out, GlobalObjectEntry& entry) {
  const bool text = IsTextEntry(entry);
  const std::uint32_t blockSize = text ? kStoredTextBlockSize : entry.blockSize;
  const std::size_t head = GlobalEntryBlocksOffset(GlobalEntryKey(entry).size());
  // The size counts from the start of the entry, with its count and block size words, to the end
  // of the last block. The texts are not in it: two text blocks add 24 bytes however long their
  // texts are.
  out.U32(static_cast<std::uint32_t>(head + std::size_t{entry.blockCount} * blockSize));
  out.U32(entry.blockCount);
  out.U32(blockSize);
  out.Bytes(reinterpret_cast<const std::uint8_t*>(&entry) + kEntryHead, head - kEntryHead);
  if (!text) {
    out.Bytes(GlobalEntryBlock(entry, 0), std::size_t{entry.blockCount} * entry.blockSize);
    return;
  }
  for (std::uint32_t i = 0; i < entry.blockCount; ++i) {
    const auto* block = reinterpret_cast<const GlobalTextBlock*>(GlobalEntryBlock(entry, i));
    out.U32(0), out.U32(block->bufferSize), out.U32(block->field);
  }
  for (std::uint32_t i = 0; i < entry.blockCount; ++i) {
    const wchar_t* string = reinterpret_cast<const GlobalTextBlock*>(GlobalEntryBlock(entry, i))->text;
    // A null text is stored as length 0, just like an empty one. A longer text is cut at the limit
    // because LoadTexts refuses any length above it.
    const std::size_t length = string ? std::min<std::size_t>(std::wcslen(string), kLongestStoredText) : 0;
    out.U32(static_cast<std::uint32_t>(length));
    for (std::size_t c = 0; c < length; ++c) out.U16(static_cast<std::uint16_t>(string[c]));
  }
}

// The stored texts of a text entry, into the blocks just made.
bool LoadTexts(PositionReader& in, GlobalObjectEntry& entry) {
  for (std::uint32_t i = 0; i < entry.blockCount; ++i) {
    const std::uint32_t length = in.U32();
    if (!in.Good() || length > kLongestStoredText) return false;
    if (length == 0) continue;
    std::wstring text(length, L'\0');
    for (wchar_t& c : text) c = static_cast<wchar_t>(in.U16());
    if (!in.Good()) return false;
    auto* block = reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(entry, i));
    block->text = NewHeapString(text);
    if (!block->text) return false;
  }
  return true;
}

bool LoadEntry(PositionReader& in, GlobalObjectStore*& store) {
  const std::uint32_t size = in.U32();
  if (!in.Good() || size < kEntryHead || size > kLargestStoredEntry) return false;
  std::vector<std::uint8_t> bytes(size);
  if (!in.Bytes(bytes.data(), size)) return false;
  std::uint32_t count, blockSize;
  std::memcpy(&count, bytes.data(), 4);
  std::memcpy(&blockSize, bytes.data() + 4, 4);
  const auto* key = bytes.data() + kEntryHead;
  const std::size_t room = (size - kEntryHead) / 2;
  std::wstring name;
  for (std::size_t c = 0;; ++c) {
    // room is the number of whole 2-byte characters after the head. Reaching it means the name has
    // no terminator inside the entry, so the walk ends before it reads past the buffer.
    if (c == room) return false;
    wchar_t character;
    std::memcpy(&character, key + 2 * c, 2);
    if (character == L'\0') break;
    name.push_back(character);
  }
  const std::size_t head = GlobalEntryBlocksOffset(name.size());
  // The blocks must fill the rest of the entry exactly. The product is taken in 64 bits:
  // 0x40000000 blocks of 4 bytes would wrap to 0 in 32 bits and pass for an entry without blocks.
  if (head > size || std::uint64_t{count} * blockSize != size - head) return false;
  const bool text = blockSize == kStoredTextBlockSize;
  GlobalObjectEntry* entry =
      AddGlobalEntry(store, name, count, text ? static_cast<std::uint32_t>(sizeof(GlobalTextBlock)) : blockSize);
  if (!entry) return false;
  if (!text) {
    std::memcpy(GlobalEntryBlock(*entry, 0), bytes.data() + head, std::size_t{count} * blockSize);
    return true;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* block = reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(*entry, i));
    // Only the fields at 4 and 8 are taken and the stored pointer at 0 is passed over. For block 1
    // they lie at head + 16 and head + 20.
    std::memcpy(&block->bufferSize, bytes.data() + head + std::size_t{i} * blockSize + 4, 4);
    std::memcpy(&block->field, bytes.data() + head + std::size_t{i} * blockSize + 8, 4);
  }
  return LoadTexts(in, *entry);
}

}  // namespace

void SaveGlobalObjectStore(PositionWriter& out, ApplicationRecord& application) {
  GlobalObjectStore* store = application.globalObjects;
  std::uint32_t count = 0;
  // Empty slots are left out, so four slots with one empty give a count of 3.
  for (std::uint32_t i = 0; store && i < store->count; ++i) count += store->entries[i] ? 1 : 0;
  out.U32(count);
  for (std::uint32_t i = 0; store && i < store->count; ++i) {
    if (store->entries[i]) SaveEntry(out, *store->entries[i]);
  }
}

bool LoadGlobalObjectStore(PositionLoad& load) {
  const std::uint32_t count = load.in.U32();
  if (!load.in.Good()) return false;
  // Entries are gathered in a separate store, so the application's own stays whole until every
  // entry has been read.
  GlobalObjectStore* store = nullptr;
  bool good = true;
  for (std::uint32_t i = 0; good && i < count; ++i) good = LoadEntry(load.in, store);
  // The store that loses is freed as the application frees its own.
  GlobalObjectStore* loser = store;
  if (good) std::swap(loser, load.application.globalObjects);
  // FreeGlobalObjectStore works on the application's pointer, so the loser is put there for the
  // call and the kept store afterwards. After a success the loser is the former store, after a
  // failure the half-built one.
  GlobalObjectStore* kept = std::exchange(load.application.globalObjects, loser);
  FreeGlobalObjectStore(load.application);
  load.application.globalObjects = kept;
  return good;
}

}  // namespace qvx::player
