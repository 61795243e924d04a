// Error codes of the runtime library, reported by results and by surface
// handles' last-error field.
#pragma once

#include <cstdint>

namespace qvx {

enum LibError : std::uint32_t {
  LibErrorNoMemory = 0x40000000,
  LibErrorRead = 0x40000001,
  LibErrorEndOfFile = 0x40000002,
  LibErrorWrite = 0x40000003,
  LibErrorDiskFull = 0x40000004,
  LibErrorOpen = 0x40000005,
  LibErrorCreate = 0x40000006,
  LibErrorStreamFull = 0x40000007,
  LibErrorCompression = 0x40000009,
  SurfaceErrorUnsupported = 0x40010000,
  SurfaceErrorInvalid = 0x40010002,
};

}  // namespace qvx
