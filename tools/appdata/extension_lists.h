// The extension list chunks, in both entry forms: the old one with the
// name at byte 8 of each entry (chunk 0x2228), the new one at byte 16
// (chunk 0x2234).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "runner/application/plugin_lists.h"

namespace qvx::tools {

using player::ExtensionListForm;

struct PluginSpec {
  std::uint16_t slot;
  std::wstring name;
  std::wstring secondString;
  // Written with its size negated: the reader skips the entry.
  bool skipped = false;
};

std::vector<std::uint8_t> EncodeExtensionList(StringWidth width, std::uint16_t slots,
                                              const std::vector<PluginSpec>& entries,
                                              ExtensionListForm form = ExtensionListForm::New);

// The chunk id of a form.
std::uint16_t ExtensionListChunkId(ExtensionListForm form);

}  // namespace qvx::tools
