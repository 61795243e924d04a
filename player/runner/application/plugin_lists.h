// The lists of plug-ins an application names: extensions (two entry
// forms) and movement plug-ins. Names from the data become file names in
// the extension folder: a movement plug-in's must be a bare file name; an
// extension whose name is not is refused when it is loaded, as a missing
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvx::player {

struct PluginListEntry {
  std::int32_t slot;
  std::wstring name;
  std::wstring secondString;
};

struct PluginList {
  std::int32_t slotCount = 0;
  std::vector<PluginListEntry> entries;
};

enum class ExtensionListForm { Old, New };

// Parses an extension list chunk's body: u16 entry count, u16 slot count,
// then entries of {i16 size (its absolute value the distance to the next;
// 0 or less skipped), u16 slot, the name at byte 8 or 16, the second
// string}. False when an entry or a string reaches past the body.
bool ParseExtensionList(const void* body, std::uint32_t size, bool wide, ExtensionListForm form, PluginList& list);

// Parses a movement plug-in list chunk's body: u16 entry count, then
// entries of {u16 size (0 ends the list), u16 offset of the name}.
bool ParseMovementPluginList(const void* body, std::uint32_t size, bool wide, PluginList& list);

}  // namespace qvx::player
