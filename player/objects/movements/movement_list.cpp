/*
 * Reads movement records out of a definition's property block without trusting its counts or
 * offsets. Both public functions open the list through OpenList, which leaves the reader at the
 * first entry. The record returned points into the block, so it is usable just as long as the
 * block lives.
 */
#include "objects/movements/movement_list.h"

#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/data/block_reader.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::size_t kEntrySize = 16;

// The list's reader at its first entry, and the count of entries that fit.
bool OpenList(const std::uint8_t* properties, BlockReader& reader, std::uint32_t& count, std::uint32_t& start) {
  if (!properties || reader.size() < kPropertyMovements + 2) return false;
  start = Load<std::uint16_t>(properties + kPropertyMovements);
  // A zero offset means the definition has no list.
  if (start == 0 || !reader.Seek(start)) return false;
  const std::int32_t stored = static_cast<std::int32_t>(reader.U32());
  if (!reader.ok() || stored <= 0) return false;
  count = static_cast<std::uint32_t>(stored);
  // Limits the stored count to whole entries that fit: 100 bytes left hold 6 entries, even if the
  // count says 50.
  const std::uint32_t fitting = static_cast<std::uint32_t>(reader.remaining() / kEntrySize);
  if (count > fitting) count = fitting;
  return true;
}

}  // namespace

std::int32_t MovementCount(const std::uint8_t* properties) {
  if (!properties) return 0;
  BlockReader reader(properties, GetMemorySize(properties));
  std::uint32_t count = 0;
  std::uint32_t start = 0;
  return OpenList(properties, reader, count, start) ? static_cast<std::int32_t>(count) : 0;
}

bool FindMovement(const std::uint8_t* properties, std::int32_t n, MovementListEntry& entry) {
  if (!properties || n < 0) return false;
  const std::size_t size = GetMemorySize(properties);
  BlockReader reader(properties, size);
  std::uint32_t count = 0;
  std::uint32_t start = 0;
  if (!OpenList(properties, reader, count, start) || static_cast<std::uint32_t>(n) >= count) return false;
  if (!reader.Skip(static_cast<std::size_t>(n) * kEntrySize)) return false;
  entry.nameOffset = reader.U32();
  entry.identifier = reader.U32();
  // Added in 64 bits, as two large 32-bit values could wrap to a small offset and pass the check
  // below.
  const std::uint64_t offset = std::uint64_t{start} + reader.U32();
  const std::uint32_t length = reader.U32();
  // One test of the reader covers the four reads above.
  if (!reader.ok() || length < kMovementHeaderSize || offset + length > size) return false;
  entry.record = {properties + offset, length};
  return true;
}

}  // namespace qvx::player
