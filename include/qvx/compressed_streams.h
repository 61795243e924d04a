// Compression and decompression of plain zlib streams (header, deflate
// data, check value) between the library's streams, file handles and
// memory. Nothing is added around the zlib stream: callers that need the
// unpacked size store it themselves.
//
// Results are 0 or a library error code: the streams' own read and write
// codes pass through, zlib's lack of memory is LibErrorNoMemory and every
// other zlib failure (corrupt or truncated data) is LibErrorCompression.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/errors.h"
#include "qvx/streams.h"

namespace qvx {
// A byte count of -1: the input stream's length.
inline constexpr std::uint32_t kWholeStream = 0xFFFFFFFF;
// zlib's default level; other levels are clamped to 0 .. 9.
inline constexpr std::int32_t kDefaultCompression = -1;
// The only bound DecompressHandleToMemory knows of its destination.
inline constexpr std::uint32_t kUnsizedMemoryCapacity = 0x7FFFFFF;
}  // namespace qvx

// Compresses n bytes from the input's position into one complete zlib stream.
QVXS2_API std::uint32_t CompressStream(COutputFile* output, CInputFile* input, std::uint32_t n, std::int32_t level);
QVXS2_API std::uint32_t CompressMemoryToHandle(HANDLE output, const void* data, std::uint32_t size,
                                               std::int32_t level);
// Reads from the input handle's current file pointer.
QVXS2_API std::uint32_t CompressHandleToHandle(HANDLE output, HANDLE input, std::uint32_t n, std::int32_t level);

// Inflates from at most n compressed bytes; input behind the end of the
// zlib stream is not inflated (though it may have been read ahead).
QVXS2_API std::uint32_t DecompressStream(COutputFile* output, CInputFile* input, std::uint32_t n);
QVXS2_API std::uint32_t DecompressMemoryToHandle(HANDLE output, const void* data, std::uint32_t size);
// The destination is trusted to hold the whole unpacked data, up to
// kUnsizedMemoryCapacity bytes; more is LibErrorStreamFull. Code that knows
// the unpacked size uses qvx::InflateHandleToMemory instead. The handle's
// file pointer ends at or behind the compressed data (read ahead).
QVXS2_API std::uint32_t DecompressHandleToMemory(void* destination, HANDLE input, std::uint32_t n);
QVXS2_API std::uint32_t DecompressHandleToHandle(HANDLE output, HANDLE input, std::uint32_t n);

namespace qvx {

// Inflates n compressed bytes of `input` into exactly `size` bytes at
// `destination`. Data that would run past the destination, or that ends
// before filling it, is LibErrorCompression, and nothing is written past it.
// Built from exported operations only, so the program and the library share it.
inline std::uint32_t InflateToMemory(void* destination, std::uint32_t size, CInputFile* input, std::uint32_t n) {
  alignas(COutputMemFile) unsigned char storage[sizeof(COutputMemFile)];
  COutputMemFile* output = COutputMemFile_Construct(reinterpret_cast<COutputMemFile*>(storage));
  output->AttachBuffer(destination, size);
  std::uint32_t code = DecompressStream(output, input, n);
  if (code == LibErrorStreamFull || (code == 0 && output->GetPosition() != size)) code = LibErrorCompression;
  COutputMemFile_Destruct(output);
  return code;
}

// The same from n compressed bytes at the handle's current file pointer.
inline std::uint32_t InflateHandleToMemory(void* destination, std::uint32_t size, HANDLE input, std::uint32_t n) {
  alignas(CInputBufFile) unsigned char storage[sizeof(CInputBufFile)];
  CInputBufFile* stream = CInputBufFile_Construct(reinterpret_cast<CInputBufFile*>(storage));
  std::uint32_t code = stream->Attach(input);
  if (code == 0) code = InflateToMemory(destination, size, stream, n);
  CInputBufFile_Destruct(stream);
  return code;
}

}  // namespace qvx
