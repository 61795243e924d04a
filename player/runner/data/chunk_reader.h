// The application data container: a 16-byte file header, then chunks, each
// an 8-byte header and a body stored plain, compressed, enciphered or both.
// Every loader reads its chunks through these routines.
//
// Results are 0 or an error number: kErrorFile when a decoded size exceeds
// the caller's room, kErrorNotEnoughMemory, kErrorSilent for an enciphered
// body without a key, or a library error code (read, end of file,
// decompression, memory).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/application_record.h"
#include "qvx/files.h"
#include "runner/data/load_errors.h"

namespace qvx::player {

struct ChunkHeader {
  std::uint16_t id;
  std::uint16_t flags;
  std::uint32_t size;  // bytes of the body behind the header
};
QVX_ASSERT_SIZE(ChunkHeader, 8);

inline constexpr std::uint16_t kChunkCompressed = 0x1;
inline constexpr std::uint16_t kChunkEnciphered = 0x2;
// Ends the application's stream, a frame's and every nested one.
inline constexpr std::uint16_t kEndChunk = 0x7F7F;

// Reads the file header at the file's position and checks it: 0,
// a read error, kErrorNotAnApplication for a foreign magic, or
// kErrorIncompatibleVersion for another runtime version or, at top level,
// another kind. Sets the record's string width from the magic.
std::int32_t ReadApplicationFileHeader(HANDLE file, ApplicationRecord& application, bool topLevel);

std::int32_t ReadChunkHeader(HANDLE file, ChunkHeader& header);

// Positions the file at the header behind a chunk whose body starts at
// `bodyPosition`; a chunk without a body leaves the file where it is.
std::int32_t SkipChunk(HANDLE file, std::uint32_t bodyPosition, const ChunkHeader& header);

// Reads the chunks from the file's position up to the end chunk, calling
// `handler(header)` with the file at each body (not for the end chunk).
// Whatever the handler read, the next header is found by position. The
// first non-zero result (the handler's or a read's) ends the walk.
template <typename Handler>
std::int32_t WalkChunkStream(HANDLE file, Handler&& handler) {
  for (;;) {
    ChunkHeader header;
    if (const std::int32_t code = ReadChunkHeader(file, header)) return code;
    const std::uint32_t body = GetFilePosition(file);
    if (header.id != kEndChunk) {
      if (const std::int32_t code = handler(header)) return code;
    }
    if (const std::int32_t code = SkipChunk(file, body, header)) return code;
    if (header.id == kEndChunk) return 0;
  }
}

// The same for a stream that must end inside [start, end): a chunk that
// reaches past `end` is kErrorFile; a stream running into `end` without its
// end chunk ends there.
template <typename Handler>
std::int32_t WalkBoundedChunkStream(HANDLE file, std::uint32_t start, std::uint32_t end, Handler&& handler) {
  std::uint32_t position = start;
  while (end - position >= sizeof(ChunkHeader) && position < end) {
    SeekFileFromStart(file, static_cast<std::int32_t>(position));
    ChunkHeader header;
    if (const std::int32_t code = ReadChunkHeader(file, header)) return code;
    const std::uint32_t body = position + sizeof header;
    if (header.size > end - body) return kErrorFile;
    if (header.id == kEndChunk) return 0;
    if (const std::int32_t code = handler(header)) return code;
    position = body + header.size;
  }
  return 0;
}

// Reads the body of the chunk whose header was just read into a buffer of
// `maximum` bytes. With `checksum`, a successful read replaces *checksum by
// ChecksumMemory of the decoded bytes started from it. `key` is the
// application's masked key (kApplicationKeySize bytes) or null.
std::int32_t ReadChunkInto(HANDLE file, const ChunkHeader& header, void* destination, std::uint32_t maximum,
                           std::uint32_t* checksum, const std::uint8_t* key);

// The same into a new block of exactly the decoded size (free it with
// FreeMemory), whose size goes to `decodedSize` when given; null on any
// error.
std::int32_t ReadChunkAlloc(HANDLE file, const ChunkHeader& header, void** destination, const std::uint8_t* key,
                            std::uint32_t* decodedSize = nullptr);

// ChecksumMemory, started from 0, of `length` bytes from the file's
// position, read in blocks; a read error ends it with the value reached.
std::uint32_t ChecksumFileSection(HANDLE file, std::uint32_t length);

}  // namespace qvx::player
