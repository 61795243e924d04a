// The extension plug-ins of an application: loaded from the extension
// folder when its list chunk is read, bound by name into the two records
// of their kind (objects/extension_slots.h), called at the application
// and frame steps, and unloaded when the application closes. Results are
// 0 or an error number of the program's string table; -1 fails after the
// message was shown (or silently for a plug-in without usable
// RunObjectInfos).
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/extension_slots.h"
#include "qvx/application_record.h"

namespace qvx::player {

struct PluginListEntry;

// Allocates the application's slots for `slotCount` kinds (at most the 96
// extension kinds) and loads each listed extension; the first failure
// unloads everything and is returned.
std::int32_t LoadExtensions(ApplicationRecord& application, std::int32_t slotCount, const PluginListEntry* entries,
                            std::size_t entryCount);

// 0 also for a slot already loaded or an empty name; 9 (the file error) for
// a slot past the tables, 8 when memory runs out, -1 when the plug-in
// cannot be found, cannot be loaded, refuses to start or gives no
// RunObjectInfos.
std::int32_t LoadExtension(ApplicationRecord& application, std::int32_t slot, const wchar_t* name,
                           const wchar_t* secondString);

void UnloadExtension(ApplicationRecord& application, std::int32_t slot);
// Every slot, then the arrays; the count becomes 0.
void UnloadExtensions(ApplicationRecord& application);

// The application and frame steps, in slot order, to every loaded
// extension that exports them.
void NotifyExtensionsStartApp(ApplicationRecord& application);
void NotifyExtensionsEndApp(ApplicationRecord& application);
void NotifyExtensionsStartFrame(ApplicationRecord& application, std::int32_t frame);
void NotifyExtensionsEndFrame(ApplicationRecord& application, std::int32_t frame);

}  // namespace qvx::player
