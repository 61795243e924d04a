// Application data appended to a copy of the runtime program, found by the
// program through the stamp in its initialised data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvx::tools {

// The file offset of the one record of `recordSize` bytes that begins with
// `head`, or nothing when the image holds none or more than one.
std::optional<std::size_t> FindUniqueRecord(std::span<const std::uint8_t> program, std::span<const std::uint8_t> head,
                                            std::size_t recordSize);

// The file offset of the program's stamp, or nothing when the image holds
// no stamp or more than one.
std::optional<std::size_t> FindExeStamp(std::span<const std::uint8_t> program);

// The offset of the application data appended to a program image, as its
// first stamp gives it (the program's own: what is appended comes after
// it). Nothing when the image holds no stamp, or when the offset does not
// point behind the stamp and inside the image.
std::optional<std::uint32_t> AppendedDataOffset(std::span<const std::uint8_t> image);

// The program with the data behind it and its stamp pointing at the data;
// nothing when the program has no single stamp.
std::optional<std::vector<std::uint8_t>> AppendToProgram(std::span<const std::uint8_t> program,
                                                         std::span<const std::uint8_t> data);

}  // namespace qvx::tools
