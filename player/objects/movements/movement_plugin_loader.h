// The movement plug-ins an application lists: loaded as it opens, one slot
// each in the application record, unloaded as it closes; and the plug-in
// objects its definitions' type-14 movements get.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/movement_plugins.h"

namespace qvx::player {

struct PluginListEntry;

// The list chunk's entries (slot = entry index): 0, or the first load's
// error, with every plug-in unloaded; 8 when the slots cannot be had.
std::int32_t LoadMovementPlugins(ApplicationRecord& application, std::int32_t slotCount,
                                 const PluginListEntry* entries, std::size_t entryCount);
// 0 (also for a loaded slot or an empty name), -1 when the plug-in cannot
// be loaded or has no CreateMvt, 13 for a slot outside the list, 8 out of
// memory.
std::int32_t LoadMovementPlugin(ApplicationRecord& application, std::int32_t slot, const wchar_t* name);
void UnloadMovementPlugin(ApplicationRecord& application, std::int32_t slot);
void UnloadMovementPlugins(ApplicationRecord& application);

// The loaded plug-in of that name, without regard to case, or null.
MovementPluginSlot* FindMovementPlugin(ApplicationRecord& application, const wchar_t* name);

// The definitions' hooks: a plug-in object for a movement record, its data
// loaded (null when the plug-in is not loaded or makes none), and its
// release.
void* CreateMovementPluginObject(ApplicationRecord& application, const wchar_t* name, std::uint32_t identifier,
                                 const std::uint8_t* data, std::uint32_t size, std::uint32_t stringMode);
void ReleaseMovementPluginObject(void* plugin);

}  // namespace qvx::player
