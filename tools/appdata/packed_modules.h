// Plug-in modules packed with a copy of the runtime program, as the
// authoring tool packs them: each module a chunk whose body is its wide
// file name, the name's terminator and the module's bytes, appended to the
// program, with the program's modules stamp patched to the first chunk's
// offset and the number of modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"

namespace qvx::tools {

struct PackedModuleSpec {
  std::wstring name;
  std::vector<std::uint8_t> bytes;
  std::uint16_t form = kPlainBody;  // compressed or not; never enciphered
};

// The module chunks one after the other, with where each lies.
struct ModuleChunks {
  std::vector<std::uint8_t> bytes;
  std::vector<ChunkRecord> chunks;
};

ModuleChunks EncodeModuleChunks(const std::vector<PackedModuleSpec>& modules);

// The file offset of the program's modules stamp, or nothing when the
// image holds none or more than one.
std::optional<std::size_t> FindModulesStamp(std::span<const std::uint8_t> program);

// The program with `chunks` behind it and its modules stamp pointing at
// them with `count` modules; nothing when the program has no single stamp.
std::optional<std::vector<std::uint8_t>> AppendModules(std::span<const std::uint8_t> program,
                                                       std::span<const std::uint8_t> chunks, std::uint16_t count);
std::optional<std::vector<std::uint8_t>> PackModules(std::span<const std::uint8_t> program,
                                                     const std::vector<PackedModuleSpec>& modules);

}  // namespace qvx::tools
