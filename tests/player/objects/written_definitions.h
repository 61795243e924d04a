// Written definitions the object tests make: an active object shown at
// start, and the probe extension's objects (kind 32).
#pragma once

#include <cstdint>
#include <vector>

#include "appdata/application_builder.h"
#include "objects/extension_slots.h"
#include "qvx/object_definition.h"

namespace qvx::test {

// An active object with animations, values and a sprite, shown at start,
// whose one animation shows image 0; `objectFlags` adds to those flags.
inline tools::DefinitionSpec ShownActive(std::uint16_t handle, std::uint32_t objectFlags = 0) {
  tools::PropertyBlockSpec block;
  block.animations = tools::EncodeAnimations({{{0}}});
  block.objectFlags = 0x0320 | objectFlags;  // animations, values, sprite
  block.secondFlags = 0x08;
  tools::DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kKindActive;
  definition.properties = tools::EncodePropertyBlock(block);
  return definition;
}

// Edit data: run-data size, creation result, handler result.
inline tools::DefinitionSpec ProbeObject(std::uint16_t handle, std::uint32_t flags, std::int32_t handleResult,
                                         std::uint16_t secondFlags = 0x08 /* visible at start */) {
  const std::int32_t own[] = {1200, 0, handleResult};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(own);
  tools::PropertyBlockSpec block;
  block.objectFlags = flags;
  block.secondFlags = secondFlags;
  block.editData = tools::EncodeEditData(3, std::vector<std::uint8_t>(bytes, bytes + sizeof own));
  tools::DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = player::kFirstExtensionKind;
  definition.properties = tools::EncodePropertyBlock(block);
  return definition;
}

}  // namespace qvx::test
