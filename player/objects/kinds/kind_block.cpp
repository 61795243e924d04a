/*
 * Checks a block's u16 offset against the property block's memory size; a failed test leaves the
 * members at their defaults, so reads give 0.
 */
#include "objects/kinds/kind_block.h"

#include "qvx/memory.h"

namespace qvx::player {

KindBlock::KindBlock(const std::uint8_t* properties, std::size_t offsetField) {
  if (!properties) return;
  const std::size_t size = GetMemorySize(properties);
  if (offsetField > size || size - offsetField < sizeof(std::uint16_t)) return;
  std::uint16_t at = 0;
  std::memcpy(&at, properties + offsetField, sizeof at);
  if (at == 0 || at >= size) return;
  block_ = properties;
  size_ = size;
  at_ = at;
}

}  // namespace qvx::player
