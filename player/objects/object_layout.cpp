/*
 * Reads the object flags from a definition's property block, after checking the block's size.
 */
#include "objects/object_layout.h"

#include <cstring>

#include "qvx/memory.h"
#include "qvx/object_definition.h"

namespace qvx::player {

std::uint32_t ObjectFlagsOf(const std::uint8_t* properties) {
  if (!properties || GetMemorySize(properties) < sizeof(ObjectPropertiesHead)) return 0;
  std::uint32_t flags = 0;
  // Copied as bytes, so the field needs no alignment.
  std::memcpy(&flags, properties + offsetof(ObjectPropertiesHead, objectFlags), 4);
  return flags;
}

}  // namespace qvx::player
