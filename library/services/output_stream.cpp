// The abstract output stream and its typed writes.
#include <cstdint>

#include "qvx/memory.h"
#include "qvx/streams.h"

// Turns integers into bytes in a fixed order and passes them to the stream's own Write, whose code
// is returned unchanged. The order comes from shifts, not from the machine's memory layout.
QVX_EXPORT_VTABLE(COutputFile_Vtable, 11COutputFile);

namespace {

// For 0x12345678 in four bytes, big-endian shifts run 24, 16, 8, 0 and give 12 34 56 78;
// little-endian gives the reverse. The value goes out in a single Write call.
template <std::size_t Bytes>
std::uint32_t WriteOrdered(COutputFile* stream, std::uint32_t value, bool bigEndian) {
  std::uint8_t bytes[Bytes];
  for (std::size_t i = 0; i < Bytes; ++i) {
    const std::size_t shift = 8 * (bigEndian ? Bytes - 1 - i : i);
    bytes[i] = static_cast<std::uint8_t>(value >> shift);
  }
  return stream->Write(bytes, Bytes);
}

}  // namespace

void* COutputFile::DeletingDestructor(std::uint32_t flags) {
  this->~COutputFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t COutputFile::WriteUInt32(const std::uint32_t* value) { return WriteOrdered<4>(this, *value, false); }

std::uint32_t COutputFile::WriteUInt16(const std::uint16_t* value) { return WriteOrdered<2>(this, *value, false); }

std::uint32_t COutputFile::WriteUInt32BE(const std::uint32_t* value) { return WriteOrdered<4>(this, *value, true); }

std::uint32_t COutputFile::WriteUInt16BE(const std::uint16_t* value) { return WriteOrdered<2>(this, *value, true); }
