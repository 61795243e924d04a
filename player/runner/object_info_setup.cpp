/*
 * Rebuilds a run header's object-info array from the application's definitions: it wipes the whole
 * array, then fills entries from the front in definition order. The array and its count must
 * already be set, otherwise nothing happens. Instances are not linked here; a filled entry starts
 * with an empty instance list.
 */
#include "runner/object_info_setup.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "events/object_info.h"
#include "qvx/object_definition.h"
#include "runner/object_definitions.h"
#include "runner/run_header_state.h"
#include "runner/unaligned.h"

namespace qvx::player {

namespace {

void FillEntry(ObjectInfo& info, const ObjectDefinition& definition) {
  info.number = static_cast<std::int16_t>(definition.stored.handle);
  info.kind = static_cast<std::int16_t>(definition.stored.kind);
  info.firstInstance = kNoInstance;
  info.instanceCount = 0;
  info.definitionFlags = definition.stored.flags;
  info.identifier = definition.properties ? Load<std::uint32_t>(definition.properties + kPropertyIdentifier) : 0;
  const std::size_t length = definition.name ? std::wcslen(definition.name) : 0;
  // A longer name is cut to kObjectInfoNameLength characters, and the terminator is then written
  // right behind the kept part.
  const std::size_t kept = std::min<std::size_t>(length, kObjectInfoNameLength);
  std::copy_n(definition.name ? definition.name : L"", kept, info.name);
  info.name[kept] = L'\0';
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
  // Every field starts with all bits set (no selection, no object), the
  // pointers null.
  std::memset(static_cast<void*>(state.objectInfos), 0xFF, sizeof(ObjectInfo) * state.objectInfoCount);
  // The 0xFF fill would leave these pointers non-null and pointing nowhere.
  for (std::int32_t i = 0; i < state.objectInfoCount; ++i) {
    state.objectInfos[i].actionNext = nullptr;
    state.objectInfos[i].collisionPartners = nullptr;
  }
  // The last entry stays the end of the array.
  std::int32_t next = 0;
  for (const ObjectDefinition* definition : DefinitionsOf(*header.application)) {
    // With a count of 5, entries 0 to 3 can be filled and entry 4 keeps its 0xFF bytes;
    // definitions beyond that are dropped.
    if (next >= state.objectInfoCount - 1) break;
    // A skipped definition uses up no entry, so the filled entries have no gaps and an entry's
    // index can differ from its definition's position.
    if (definition && definition->stored.kind >= kKindActive && (definition->runFlags & kDefinitionUsed))
      FillEntry(state.objectInfos[next++], *definition);
  }
}

}  // namespace qvx::player
