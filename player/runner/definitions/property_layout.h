// Parts of a definition's property block that several readers walk: the
// movement list and the text entries of text and question objects. Every
// offset and count is read data, checked against the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_definition.h"
#include "runner/data/block_reader.h"

namespace qvx::player {

// Kind data of text and question objects: the entry count (u32) at 12, the
// entries' offsets (u32 each, from the kind data) from 16.
inline constexpr std::size_t kTextEntryCount = 12;
inline constexpr std::size_t kTextEntryOffsets = 16;

// One movement of the list, its place in the block.
struct MovementEntry {
  std::size_t nameOffset;  // at most the block's size
  std::uint32_t identifier;
  std::size_t dataOffset;
  std::uint32_t dataSize;
};

// The movement list (its offset at kPropertyMovements, 0 none): u32 count,
// then entries of 16 bytes {u32 name offset, u32 identifier, u32 data
// offset, u32 data size}, offsets from the list. Calls `visit` with each
// entry whose data lies inside the block, in order; a list whose entries
// run past the block has none.
template <typename Visit>
void ForEachMovement(const std::uint8_t* block, std::size_t size, Visit&& visit) {
  BlockReader reader(block, size);
  reader.Seek(kPropertyMovements);
  const std::size_t list = reader.U16();
  if (!reader.ok() || list == 0 || !reader.Seek(list)) return;
  const std::uint32_t count = reader.U32();
  if (!reader.Holds(count, 16)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t name = reader.U32();
    const std::uint32_t identifier = reader.U32();
    const std::uint32_t data = reader.U32();
    const std::uint32_t length = reader.U32();
    const std::uint64_t start = std::uint64_t{list} + data;
    if (start + length > size) continue;
    const std::uint64_t nameOffset = std::uint64_t{list} + name;
    visit(MovementEntry{static_cast<std::size_t>(nameOffset < size ? nameOffset : size), identifier,
                        static_cast<std::size_t>(start), length});
  }
}

}  // namespace qvx::player
