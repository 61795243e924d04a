// Written definitions the object tests make: an active object shown at
// start, and the probe extension's objects (kind 32).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/definition_chunks.h"
#include "qvx/media_app.h"
#include "objects/extension_slots.h"
#include "qvx/object_definition.h"

namespace qvx::test {

// A wide application of 320 x 240 at 50 frames a second in true colour,
// and a frame of its size with one layer and room for 16 objects.
inline tools::ApplicationSpec SmallApplication() {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = 320;
  spec.header.windowHeight = 240;
  spec.header.frameRate = 50;
  return spec;
}
inline tools::FrameSpec SmallFrame() {
  tools::FrameSpec frame;
  frame.width = 320;
  frame.height = 240;
  frame.virtualRect = RECT{0, 0, 320, 240};
  frame.layers = {tools::LayerSpec{}};
  tools::EventsHeaderSpec events;
  events.maximumObjects = 16;
  frame.events = events;
  return frame;
}

// An active object with animations, values and a sprite, shown at start,
// whose one animation shows image 0 unless `animations` says otherwise;
// `objectFlags` adds to those flags (0x10: with `movements`).
inline tools::DefinitionSpec ShownActive(std::uint16_t handle, std::uint32_t objectFlags = 0,
                                         std::vector<std::uint8_t> animations = tools::EncodeAnimations({{{0}}}),
                                         std::vector<std::uint8_t> movements = {}) {
  tools::PropertyBlockSpec block;
  block.animations = std::move(animations);
  block.movements = std::move(movements);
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
