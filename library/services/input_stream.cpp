// The abstract input stream: typed reads built on ReadByte and ReadCounted,
// and blocks read into new memory.
#include <cstdint>
#include <limits>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/streams.h"

// Builds 16- and 32-bit values out of single bytes, reads arrays in one counted call, and hands
// out filled blocks. Single values are composed by shifts, so they do not depend on the machine's
// byte order; arrays land in memory as stored, and the BE forms swap them afterwards. A code of 0
// means success, and the first failure is passed on. Nothing here seeks back after a failed read.
QVX_EXPORT_VTABLE(CInputFile_Vtable, 10CInputFile);

namespace {

// The product is formed in 64 bits because it could wrap in 32: 0x40000000 four-byte values would
// come out as 0 and pass for an empty read. The delivered count is dropped, so callers learn only
// the code.
template <typename T>
std::uint32_t ReadValues(CInputFile* stream, T* values, std::uint32_t n) {
  const std::uint64_t bytes = std::uint64_t{n} * sizeof(T);
  // No stream holds that much; a caller's count is not trusted to fit.
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return qvx::LibErrorEndOfFile;
  std::uint32_t delivered = 0;
  return stream->ReadCounted(values, static_cast<std::uint32_t>(bytes), &delivered);
}

// The operands are promoted to int, so 0x1234 first becomes 0x123412 and the cast cuts it to
// 0x3412.
std::uint16_t Swap(std::uint16_t value) { return static_cast<std::uint16_t>(value >> 8 | value << 8); }
std::uint32_t Swap(std::uint32_t value) { return __builtin_bswap32(value); }

// T has to be one of the two unsigned types: a signed argument would be ambiguous between the Swap
// overloads.
template <typename T>
std::uint32_t ReadValuesBigEndian(CInputFile* stream, T* values, std::uint32_t n) {
  const std::uint32_t code = ReadValues(stream, values, n);
  // After a failure, whatever the read left in the array stays unswapped.
  if (code == 0) {
    for (std::uint32_t i = 0; i < n; ++i) values[i] = Swap(values[i]);
  }
  return code;
}

}  // namespace

void* CInputFile::DeletingDestructor(std::uint32_t flags) {
  this->~CInputFile();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

// The result is stored only once both bytes have arrived, so a failure leaves *value untouched.
// Bytes 34 12 give 0x1234.
std::uint32_t CInputFile::ReadUInt16(std::uint16_t* value) {
  std::uint8_t low = 0, high = 0;
  if (const std::uint32_t code = ReadByte(&low)) return code;
  if (const std::uint32_t code = ReadByte(&high)) return code;
  *value = static_cast<std::uint16_t>(low | high << 8);
  return 0;
}

std::uint32_t CInputFile::ReadUInt32(std::uint32_t* value) {
  std::uint16_t low = 0, high = 0;
  if (const std::uint32_t code = ReadUInt16(&low)) return code;
  if (const std::uint32_t code = ReadUInt16(&high)) return code;
  *value = low | std::uint32_t{high} << 16;
  return 0;
}

std::uint32_t CInputFile::ReadUInt16BE(std::uint16_t* value) {
  std::uint8_t high = 0, low = 0;
  if (const std::uint32_t code = ReadByte(&high)) return code;
  if (const std::uint32_t code = ReadByte(&low)) return code;
  *value = static_cast<std::uint16_t>(low | high << 8);
  return 0;
}

std::uint32_t CInputFile::ReadUInt32BE(std::uint32_t* value) {
  std::uint16_t high = 0, low = 0;
  if (const std::uint32_t code = ReadUInt16BE(&high)) return code;
  if (const std::uint32_t code = ReadUInt16BE(&low)) return code;
  *value = low | std::uint32_t{high} << 16;
  return 0;
}

std::uint32_t CInputFile::ReadInt32(std::int32_t* value) {
  return ReadUInt32(reinterpret_cast<std::uint32_t*>(value));
}

std::uint32_t CInputFile::ReadInt32BE(std::int32_t* value) {
  return ReadUInt32BE(reinterpret_cast<std::uint32_t*>(value));
}

std::uint32_t CInputFile::ReadUInt16Array(std::uint16_t* values, std::uint32_t n) {
  return ReadValues(this, values, n);
}

std::uint32_t CInputFile::ReadUInt32Array(std::uint32_t* values, std::uint32_t n) {
  return ReadValues(this, values, n);
}

std::uint32_t CInputFile::ReadInt32Array(std::int32_t* values, std::uint32_t n) {
  return ReadUInt32Array(reinterpret_cast<std::uint32_t*>(values), n);
}

std::uint32_t CInputFile::ReadUInt16ArrayBE(std::uint16_t* values, std::uint32_t n) {
  return ReadValuesBigEndian(this, values, n);
}

std::uint32_t CInputFile::ReadUInt32ArrayBE(std::uint32_t* values, std::uint32_t n) {
  return ReadValuesBigEndian(this, values, n);
}

std::uint32_t CInputFile::ReadInt32ArrayBE(std::int32_t* values, std::uint32_t n) {
  return ReadUInt32ArrayBE(reinterpret_cast<std::uint32_t*>(values), n);
}

// Null covers an empty request as well as every failure. A returned block belongs to the caller
// and goes back through FreeAlloc.
void* CInputFile::ReadAlloc(std::uint32_t n) {
  if (n == 0) return nullptr;
  // The size usually comes from the data: allocate only what the stream can
  // still deliver, when it knows its end.
  const std::uint32_t length = GetLength();
  const std::uint32_t position = GetPosition();
  // A length of 0 counts as an unknown end. The position test keeps the unsigned subtraction from
  // wrapping. With length 100 and position 90, a request for 20 is refused before anything is
  // allocated.
  if (length != 0 && position <= length && n > length - position) return nullptr;
  void* block = nullptr;
  if (!AllocMemory(n, &block)) return nullptr;
  if (Read(block, n) != 0) {
    FreeMemory(&block);
    return nullptr;
  }
  return block;
}

void CInputFile::FreeAlloc(void* block) {
  if (block) FreeMemory(&block);
}

void FreeBlock(void* block) { FreeMemory(&block); }
