// Inflating zlib data of the application file into memory. Every inflate
// knows the size its output must have: data that would run past it, or end
// before filling it, is LibErrorCompression and nothing is written past it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qvx::player {

// Inflates the zlib stream in `source` into exactly `destinationSize` bytes.
// Returns 0 or a library error code.
std::uint32_t InflateMemory(void* destination, std::uint32_t destinationSize, const void* source,
                            std::uint32_t sourceSize);

// Reads a little-endian 32-bit compressed length at the file's position and
// inflates that many bytes into exactly `destinationSize` bytes. A length
// beyond the `available` bytes that follow it is refused. The file position
// afterwards is not defined (the input is read ahead).
std::uint32_t InflateFromHandle(HANDLE file, std::uint32_t available, void* destination,
                                std::uint32_t destinationSize);

}  // namespace qvx::player
