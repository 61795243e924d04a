/*
 * Appends plug-in modules to a copy of a program image and records in that image where they begin
 * and how many there are. Modules are first encoded into one run of chunks; the image is then
 * searched for its stamp, copied, patched and extended. PackModules does it all in one call, while
 * the separate steps let a caller alter the chunks or the count in between.
 */
#include "appdata/packed_modules.h"

#include <array>
#include <cstring>

#include "appdata/program_stamp.h"
#include "objects/packed_modules.h"

namespace qvx::tools {

namespace {

using player::PackedModulesStamp;

// The program does not read a module chunk's id.
constexpr std::uint16_t kModuleChunkId = 0;

// The stamp's first six bytes: marker, tag and version.
std::array<std::uint8_t, 6> ModulesStampHead() {
  // Offset and count are left at zero because they lie beyond the six bytes copied out. The search
  // therefore does not depend on them and also matches a stamp that has been filled in.
  const PackedModulesStamp stamp{player::kPackedModulesMarker,
                                 {player::kPackedModulesTag[0], player::kPackedModulesTag[1]},
                                 player::kPackedModulesVersion, 0, 0};
  std::array<std::uint8_t, 6> head;
  std::memcpy(head.data(), &stamp, head.size());
  return head;
}

}  // namespace

ModuleChunks EncodeModuleChunks(const std::vector<PackedModuleSpec>& modules) {
  ModuleChunks out;
  for (const PackedModuleSpec& module : modules) {
    std::vector<std::uint8_t> data = EncodeString(StringWidth::Wide, module.name);
    data.insert(data.end(), module.bytes.begin(), module.bytes.end());
    const std::vector<std::uint8_t> body = EncodeChunkBody(kModuleChunkId, data, module.form, MaskedKey{});
    // The size is that of the encoded body, which can differ from the data's when the form
    // compresses it.
    const player::ChunkHeader header{kModuleChunkId, module.form, static_cast<std::uint32_t>(body.size())};
    // Recorded before the header is appended, so the offset is that of the header. It counts from
    // the start of the chunk run; in a packed program the program's own size comes on top.
    out.chunks.push_back(ChunkRecord{out.bytes.size(), header.id, header.flags, header.size});
    AppendBytes(out.bytes, &header, sizeof header);
    AppendBytes(out.bytes, body.data(), body.size());
  }
  return out;
}

std::optional<std::size_t> FindModulesStamp(std::span<const std::uint8_t> program) {
  return FindUniqueRecord(program, ModulesStampHead(), sizeof(PackedModulesStamp));
}

std::optional<std::vector<std::uint8_t>> AppendModules(std::span<const std::uint8_t> program,
                                                       std::span<const std::uint8_t> chunks, std::uint16_t count) {
  const std::optional<std::size_t> stamp = FindModulesStamp(program);
  if (!stamp) return std::nullopt;
  std::vector<std::uint8_t> result(program.begin(), program.end());
  // The chunks start where the original program ends: behind a program of 1000 bytes the offset is
  // 1000.
  const auto offset = static_cast<std::uint32_t>(program.size());
  // Copied bytewise, as the stamp may lie at any alignment in the image. The stamp's position
  // stays valid because the chunks are added only at the end.
  std::memcpy(result.data() + *stamp + offsetof(PackedModulesStamp, offset), &offset, sizeof offset);
  std::memcpy(result.data() + *stamp + offsetof(PackedModulesStamp, count), &count, sizeof count);
  result.insert(result.end(), chunks.begin(), chunks.end());
  return result;
}

std::optional<std::vector<std::uint8_t>> PackModules(std::span<const std::uint8_t> program,
                                                     const std::vector<PackedModuleSpec>& modules) {
  // An empty module list still patches the stamp, with the program's size as offset and a count of
  // 0.
  return AppendModules(program, EncodeModuleChunks(modules).bytes, static_cast<std::uint16_t>(modules.size()));
}

}  // namespace qvx::tools
