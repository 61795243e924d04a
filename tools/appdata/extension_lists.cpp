/*
 * Builds the body of an extension list chunk: a count word, the slots word, then one entry of
 * varying length per plug-in. The form decides where the strings start in an entry and, through
 * the second function, which chunk id the body goes under, so both calls must be given the same
 * form.
 */
#include "appdata/extension_lists.h"

#include "runner/data/chunk_ids.h"

namespace qvx::tools {

std::vector<std::uint8_t> EncodeExtensionList(StringWidth width, std::uint16_t slots,
                                              const std::vector<PluginSpec>& entries, ExtensionListForm form) {
  const std::size_t nameOffset = form == ExtensionListForm::New ? 16 : 8;
  std::vector<std::uint8_t> bytes;
  const auto append16 = [&bytes](std::uint16_t value) { AppendBytes(bytes, &value, sizeof value); };
  append16(static_cast<std::uint16_t>(entries.size()));
  append16(slots);
  for (const PluginSpec& entry : entries) {
    std::vector<std::uint8_t> strings = EncodeString(width, entry.name);
    const std::vector<std::uint8_t> second = EncodeString(width, entry.secondString);
    strings.insert(strings.end(), second.begin(), second.end());
    // The size covers the whole entry, head and both strings. With 20 bytes of strings the new
    // form gives 36, written as 0xFFDC when the entry is skipped.
    const auto size = static_cast<std::int16_t>(nameOffset + strings.size());
    append16(static_cast<std::uint16_t>(entry.skipped ? -size : size));
    append16(entry.slot);
    // Zeros fill the gap between the two words just written and the strings: 12 bytes in the new
    // form, 4 in the old.
    bytes.resize(bytes.size() + nameOffset - 4);
    bytes.insert(bytes.end(), strings.begin(), strings.end());
  }
  return bytes;
}

std::uint16_t ExtensionListChunkId(ExtensionListForm form) {
  return form == ExtensionListForm::New ? player::chunks::kExtensionListChunk2 : player::chunks::kExtensionListChunk;
}

}  // namespace qvx::tools
