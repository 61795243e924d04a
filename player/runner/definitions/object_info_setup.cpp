#include "objects/animations/animation_block.h"
#include "qvx/extension_run_data.h"
#include "runner/definitions/object_info_setup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "events/object_info.h"
#include "qvx/object_definition.h"
#include "qvx/memory.h"
#include "runner/frames/frame_record.h"
#include "runner/definitions/object_definitions.h"
#include "runner/definitions/property_layout.h"
#include "runner/header/run_header_state.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kMouseMovement = 1;
constexpr std::uint16_t kLastPlayer = 4;

// The players whose objects of this definition may move with the mouse,
// from the definition's movement list: each movement's data starts with
// its player and its type.
std::uint8_t MousePlayersOf(const ObjectDefinition& definition) {
  if (!definition.properties) return 0;
  const std::uint8_t* block = definition.properties;
  std::uint8_t players = 0;
  ForEachMovement(block, GetMemorySize(block), [&](const MovementEntry& movement) {
    if (movement.dataSize < 2 * sizeof(std::uint16_t)) return;
    const std::uint16_t player = Load<std::uint16_t>(block + movement.dataOffset);
    const std::uint16_t type = Load<std::uint16_t>(block + movement.dataOffset + sizeof player);
    if (type == kMouseMovement && player >= 1 && player <= kLastPlayer) {
      players |= static_cast<std::uint8_t>(1u << (player - 1));
    }
  });
  return players;
}

// Text and question objects made without an instance take their
// definition's first instance in the frame.
std::int16_t DefinitionInstanceIndex(const FrameRecord* frame, const ObjectDefinition& definition) {
  if (!frame || (definition.stored.kind != kKindText && definition.stored.kind != kKindQuestion)) return -1;
  for (std::int32_t i = 0; i < frame->instanceCount && i <= INT16_MAX; ++i) {
    if (frame->instances[i].definitionHandle == definition.stored.handle) return static_cast<std::int16_t>(i);
  }
  return -1;
}

void FillEntry(ObjectInfo& info, const ObjectDefinition& definition) {
  info.number = static_cast<std::int16_t>(definition.stored.handle);
  info.kind = static_cast<std::int16_t>(definition.stored.kind);
  info.firstInstance = kNoInstance;
  info.instanceCount = 0;
  info.definitionFlags = definition.stored.flags;
  info.identifier = definition.properties ? Load<std::uint32_t>(definition.properties + kPropertyIdentifier) : 0;
  const std::size_t length = definition.name ? std::wcslen(definition.name) : 0;
  const std::size_t kept = std::min<std::size_t>(length, kObjectInfoNameLength);
  std::copy_n(definition.name ? definition.name : L"", kept, info.name);
  info.name[kept] = L'\0';
  // The definition's qualifiers, up to the first free slot.
  bool ended = !definition.properties;
  for (int i = 0; i < kObjectInfoQualifiers; ++i) {
    const std::uint16_t qualifier =
        ended ? 0xFFFF : Load<std::uint16_t>(definition.properties + kPropertyQualifiers + 2 * i);
    ended = ended || qualifier == 0xFFFF;
    info.qualifiers[i] = qualifier;
  }
  info.frameInstance = -1;
  // What event preparation fills, as a frame without events has it.
  info.triggerTableOffset = 0;
  info.wrapSides = 0;
  info.eventFlags = 0;
  info.stopBouncePartners = -1;
  info.collisionPartners = nullptr;
}

}  // namespace

void SetUpObjectInfos(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (!state.objectInfos || state.objectInfoCount <= 0) return;
  const FrameRecord* frame = header.frame;
  // Every field starts with all bits set (no selection, no object), the
  // pointers null.
  std::memset(static_cast<void*>(state.objectInfos), 0xFF, sizeof(ObjectInfo) * state.objectInfoCount);
  for (std::int32_t i = 0; i < state.objectInfoCount; ++i) {
    state.objectInfos[i].actionNext = nullptr;
    state.objectInfos[i].collisionPartners = nullptr;
  }
  // The last entry stays the end of the array.
  std::int32_t next = 0;
  for (const ObjectDefinition* definition : DefinitionsOf(*header.application)) {
    if (next >= state.objectInfoCount - 1) break;
    if (!definition || definition->stored.kind < kKindActive || !(definition->runFlags & kDefinitionUsed)) continue;
    ObjectInfo& info = state.objectInfos[next++];
    FillEntry(info, *definition);
    if (definition->properties &&
        (Load<std::uint32_t>(definition->properties + kPropertyObjectFlags) & kObjectHasAnimations))
      CompleteAnimationDirections(definition->properties);
    info.frameInstance = DefinitionInstanceIndex(frame, *definition);
    state.mouseControlledPlayers |= MousePlayersOf(*definition);
  }
}

}  // namespace qvx::player
