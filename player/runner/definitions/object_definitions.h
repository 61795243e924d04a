// The application's object definitions: the list read at open, the
// property blocks loaded and unloaded per frame, and the bank items each
// definition uses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "qvx/application_record.h"
#include "qvx/edit_data_items.h"
#include "qvx/object_definition.h"
#include "runner/banks/bank_usage.h"

namespace qvx::player {

// The list in file order.
inline std::span<ObjectDefinition*> DefinitionsOf(ApplicationRecord& application) {
  if (!application.definitions || application.definitionCount <= 0) return {};
  return {application.definitions, static_cast<std::size_t>(application.definitionCount)};
}

// Reads the definitions chunk (0x2229 or 0x223F) whose `size`-byte body
// the file is at: 0 or an error; on error nothing read is kept.
std::int32_t LoadObjectDefinitionList(ApplicationRecord& application, HANDLE file, std::uint32_t size);
void FreeObjectDefinitions(ApplicationRecord& application);

std::int32_t LoadObjectDefinition(ApplicationRecord& application, ObjectDefinition& definition);
void UnloadObjectDefinition(ApplicationRecord& application, ObjectDefinition& definition);

// One initial instance of a frame, as the frame loader hands them over.
struct FrameInstanceUse {
  std::uint16_t definitionHandle;
  std::uint16_t parentType;  // 0: created at frame start
};

// The three steps of a frame load, in this order.
void MarkDefinitionsForUnload(ApplicationRecord& application);
void MarkFrameDefinitionsUsed(ApplicationRecord& application, std::span<const FrameInstanceUse> instances,
                              std::uint32_t frameFlags);
// 0 or the first load's error. `transitions` is set when a loaded
// definition has a fade-in or fade-out, or is a question object.
std::int32_t LoadFrameDefinitions(ApplicationRecord& application, bool& transitions);

ObjectDefinition* FindDefinitionByHandle(ApplicationRecord& application, std::uint32_t handle);
ObjectDefinition* SelectDefinitionByHandle(ApplicationRecord& application, std::uint32_t handle);
// Flag 0x10 on the definitions of the frame's instances only.
void MarkFrameDefinitions(ApplicationRecord& application, std::span<const FrameInstanceUse> instances);
// In list order, the definitions of kind 2 and above marked used.
ObjectDefinition* FirstFrameDefinition(ApplicationRecord& application, std::span<const FrameInstanceUse> instances);
ObjectDefinition* NextFrameDefinition(ApplicationRecord& application);
// How many definitions of kind 2 and above the frame uses.
std::int32_t CountFrameObjectDefinitions(ApplicationRecord& application);

// The definition's bank references, by kind (see the .cpp); the effect
// record's images for ink effect 13.
void EnumDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition, BankItemRoutine callback,
                             Word counts, Word arrays);
void CountDefinitionResources(BankWork& work, std::uint32_t frameFlags);
void ConvertDefinitionResources(BankWork& work, std::uint32_t frameFlags);
// Loads the items of one loaded, unconverted definition and converts its
// references: 0 or kErrorNotEnoughMemory.
std::int32_t LoadDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition);
// Before an object is created: the on-demand step when it is due.
std::int32_t EnsureDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition);

// The edit data of an extension definition's loaded block, or null when
// the block holds none that fits (its u32 size and u32 version included).
std::uint8_t* ExtensionEditData(ObjectDefinition& definition);
// The same in a loaded property block.
std::uint8_t* ExtensionEditData(std::uint8_t* properties);

// Creates the plug-in movement object of a movement (type 14), or null,
// and releases it: the movement plug-ins' by default, a test's own in its
// place. `name` is the plug-in's name.
struct MovementPluginHooks {
  void* (*create)(ApplicationRecord& application, const wchar_t* name, std::uint32_t identifier,
                  const std::uint8_t* data, std::uint32_t size, std::uint32_t stringMode) = nullptr;
  void (*release)(void* movement) = nullptr;
};
MovementPluginHooks& MovementPlugins();

}  // namespace qvx::player
