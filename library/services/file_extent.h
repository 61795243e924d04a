// What is left of a file behind its pointer, for readers that size blocks
// from lengths stored in the file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace qvx::lib {

// Bytes between the file pointer and the end of the file (0 when the pointer
// stands at or beyond the end); nothing when the handle cannot tell (a pipe,
// a device).
std::optional<std::int64_t> BytesLeftInFile(HANDLE file);

}  // namespace qvx::lib
