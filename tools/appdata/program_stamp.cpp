/*
 * Finds the stamp record inside the bytes of a program and uses it to tie appended data to that
 * program. AppendToProgram copies the program, writes the data's offset into the copy's stamp and
 * puts the data behind it; AppendedDataOffset reads that offset back. Writing insists on a single
 * stamp, while reading takes the first one, as the appended bytes may repeat the marker.
 */
#include "appdata/program_stamp.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "shell/exe_stamp.h"

namespace qvx::tools {

namespace {

// The stamp's first 8 bytes: both markers with the zero word between them.
std::array<std::uint8_t, 8> ProgramStampHead() {
  const player::ExeStampRecord stamp{player::kExeStampMarker, 0, player::kExeStampMarker2, 0, 0, 0, 0, {0, 0}};
  std::array<std::uint8_t, 8> head;
  std::memcpy(head.data(), &stamp, head.size());
  return head;
}

}  // namespace

std::optional<std::size_t> FindUniqueRecord(std::span<const std::uint8_t> program, std::span<const std::uint8_t> head,
                                            std::size_t recordSize) {
  const auto first = std::search(program.begin(), program.end(), head.begin(), head.end());
  if (first == program.end() || program.end() - first < static_cast<std::ptrdiff_t>(recordSize)) return std::nullopt;
  // Searching again from one byte further on also catches a second head that overlaps the first.
  if (std::search(first + 1, program.end(), head.begin(), head.end()) != program.end()) return std::nullopt;
  return static_cast<std::size_t>(first - program.begin());
}

std::optional<std::size_t> FindExeStamp(std::span<const std::uint8_t> program) {
  return FindUniqueRecord(program, ProgramStampHead(), sizeof(player::ExeStampRecord));
}

std::optional<std::uint32_t> AppendedDataOffset(std::span<const std::uint8_t> image) {
  const std::array<std::uint8_t, 8> head = ProgramStampHead();
  const auto first = std::search(image.begin(), image.end(), head.begin(), head.end());
  const auto at = static_cast<std::size_t>(first - image.begin());
  if (first == image.end() || image.size() - at < sizeof(player::ExeStampRecord)) return std::nullopt;
  std::uint32_t offset;
  // Copied as bytes, since the stamp may lie at any alignment in the image.
  std::memcpy(&offset, image.data() + at + offsetof(player::ExeStampRecord, dataOffset), sizeof offset);
  // The data must start behind the whole record and before the end: a 1000-byte program with empty
  // data appended stores offset 1000 in an image of 1000 bytes, and so counts as having none.
  if (offset < at + sizeof(player::ExeStampRecord) || offset >= image.size()) return std::nullopt;
  return offset;
}

std::optional<std::vector<std::uint8_t>> AppendToProgram(std::span<const std::uint8_t> program,
                                                         std::span<const std::uint8_t> data) {
  const std::optional<std::size_t> stamp = FindExeStamp(program);
  if (!stamp) return std::nullopt;
  std::vector<std::uint8_t> result(program.begin(), program.end());
  const auto offset = static_cast<std::uint32_t>(program.size());
  std::memcpy(result.data() + *stamp + offsetof(player::ExeStampRecord, dataOffset), &offset, sizeof offset);
  result.insert(result.end(), data.begin(), data.end());
  return result;
}

}  // namespace qvx::tools
