/*
 * Parses the lists of extensions and movement plug-ins in an application's data. Both parsers walk
 * entries of varying length inside a body of known size, read each one through a reader that ends
 * with the entry, and append it to a PluginList. The first entry that does not fit ends the parse
 * with false, but entries added before it stay in the list, so its contents count only when the
 * result is true.
 */
#include "runner/application/plugin_lists.h"

#include <algorithm>
#include <cstdlib>

#include "runner/data/block_reader.h"
#include "runner/data/paths.h"
#include "runner/data/wide_strings.h"
#include "qvx/memory.h"

namespace qvx::player {

namespace {

// Name offsets count from the start of the entry, so the bytes between the slot number and the
// name are passed over unread.
constexpr std::size_t kOldNameOffset = 8;
constexpr std::size_t kNewNameOffset = 16;

// A string of the data's width at the reader's position, made wide.
bool ReadText(BlockReader& reader, bool wide, std::wstring& text) {
  if (wide) {
    const std::u16string units = reader.WideString();
    text.assign(units.begin(), units.end());
  } else {
    const std::string_view bytes = reader.NarrowString();
    if (!reader.ok()) return false;
    wchar_t* converted = AnsiToHeapWide(bytes);
    if (!converted) return false;
    text = converted;
    FreeBlock(converted);
  }
  return reader.ok();
}

// The entry's bytes: from its start to the next entry or the body's end.
BlockReader EntryReader(const std::uint8_t* body, std::size_t size, std::size_t start, std::size_t extent) {
  // The start must not lie past the size, or the subtraction wraps; both parsers check that first.
  // An extent past the end is cut short: size 40, start 30 and extent 20 give 10 bytes.
  return BlockReader(body + start, std::min(extent, size - start));
}

// Reads the entry's name (and second string) from `nameOffset` and lists
// it; false when they reach past the entry.
bool AddEntry(BlockReader entry, std::size_t nameOffset, bool wide, bool secondString, PluginListEntry parsed,
              PluginList& list) {
  if (!entry.Seek(nameOffset) || !ReadText(entry, wide, parsed.name)) return false;
  if (secondString && !ReadText(entry, wide, parsed.secondString)) return false;
  list.entries.push_back(std::move(parsed));
  return true;
}

}  // namespace

bool ParseExtensionList(const void* body, std::uint32_t size, bool wide, ExtensionListForm form, PluginList& list) {
  const auto* bytes = static_cast<const std::uint8_t*>(body);
  BlockReader reader(body, size);
  const std::uint16_t count = reader.U16();
  list.slotCount = reader.U16();
  if (!reader.ok()) return false;
  const std::size_t nameOffset = form == ExtensionListForm::New ? kNewNameOffset : kOldNameOffset;
  std::size_t position = reader.position();
  for (std::uint16_t i = 0; i < count; ++i) {
    if (position + sizeof(std::int16_t) * 2 > size) return false;
    BlockReader head(bytes + position, size - position);
    const std::int16_t entrySize = head.I16();
    const std::uint16_t slot = head.U16();
    // The size is widened to int before abs, so -32768 becomes 32768 instead of overflowing. A
    // size of -24 lists nothing and moves on 24 bytes.
    const std::size_t extent = static_cast<std::size_t>(std::abs(entrySize));
    if (entrySize > 0 &&
        !AddEntry(EntryReader(bytes, size, position, extent), nameOffset, wide, true, {slot, {}, {}}, list)) {
      return false;
    }
    position += extent;
  }
  return true;
}

bool ParseMovementPluginList(const void* body, std::uint32_t size, bool wide, PluginList& list) {
  const auto* bytes = static_cast<const std::uint8_t*>(body);
  BlockReader reader(body, size);
  const std::uint16_t count = reader.U16();
  if (!reader.ok()) return false;
  // This list has no slot count of its own: an entry's slot is its place in the list.
  list.slotCount = count;
  std::size_t position = reader.position();
  for (std::uint16_t i = 0; i < count; ++i) {
    if (position + sizeof(std::uint16_t) * 2 > size) return false;
    BlockReader head(bytes + position, size - position);
    const std::uint16_t entrySize = head.U16();
    const std::uint16_t nameOffset = head.U16();
    // The position does not move past an empty entry: the rest is skipped.
    if (entrySize == 0) break;
    if (!AddEntry(EntryReader(bytes, size, position, entrySize), nameOffset, wide, false, {i, {}, {}}, list)) {
      return false;
    }
    const std::wstring& name = list.entries.back().name;
    // An empty name is accepted and keeps its slot. Any other name that is not a bare file name
    // refuses the whole list.
    if (!name.empty() && !IsBareFileName(name)) return false;
    position += entrySize;
  }
  return true;
}

}  // namespace qvx::player
