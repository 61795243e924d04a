/*
 * Turns a stored chunk body into decoded bytes, in the caller's buffer or in a new block. Both
 * routes first let ReadDecodedSize check the sizes and then hand over to ReadBody, which picks one
 * of four paths from the compressed and enciphered flags. The file position is the state they
 * share: each step takes up where the one before stopped, so the header must just have been read
 * and the order of the steps cannot change. Errors of the library and of the loader come back
 * through the same signed result, with 0 for success.
 */
#include "runner/data/chunk_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/chunk_cipher.h"
#include "runner/data/inflate.h"
#include "runner/data/load_errors.h"
#include "runner/data/memory_checksum.h"

namespace qvx::player {

namespace {

// Deflate never packs more than this many output bytes into one input byte;
// a declared size beyond it is a lie, refused before anything is allocated.
constexpr std::uint64_t kMaximumInflateRatio = 1032;
constexpr std::uint32_t kFileBlockSize = 0x8000;

std::int32_t LibraryCode(std::uint32_t code) { return static_cast<std::int32_t>(code); }

std::uint32_t RemainingBytes(HANDLE file) {
  const std::uint32_t length = GetFileLength(file);
  const std::uint32_t position = GetFilePosition(file);
  // A position at or past the end counts as nothing left; the unsigned subtraction would wrap
  // there.
  return position < length ? length - position : 0;
}

// The working buffer of an enciphered compressed body holds deciphered data:
// it is wiped before it goes back to the heap.
struct WipedBlock {
  // The destructor also runs on the early error returns. It wipes `size` bytes, so `size` must
  // stay the allocated size for as long as the block is held.
  std::uint8_t* bytes = nullptr;
  std::uint32_t size = 0;
  ~WipedBlock() {
    if (bytes) {
      SecureZeroMemory(bytes, size);
      qvx::FreeBlock(bytes);
    }
  }
};

// Checks the body against the rest of the file before its size is used. For a compressed body it
// also consumes the four bytes of the decoded size, so ReadBody starts behind them; a plain body
// is not touched.
std::int32_t ReadDecodedSize(HANDLE file, const ChunkHeader& header, std::uint32_t& decodedSize) {
  if (header.size > RemainingBytes(file)) return LibraryCode(LibErrorEndOfFile);
  if (!(header.flags & kChunkCompressed)) {
    decodedSize = header.size;
    return 0;
  }
  if (const std::uint32_t code = ReadFileBytes(file, &decodedSize, sizeof decodedSize)) return LibraryCode(code);
  // A 10-byte body may declare at most 10,320 bytes. The product is taken in 64 bits because it
  // outgrows 32 bits once a body passes about 4.16 million bytes.
  if (decodedSize > static_cast<std::uint64_t>(header.size) * kMaximumInflateRatio) {
    // An enciphered body this short has no room for its working buffer.
    const bool noRoom = (header.flags & kChunkEnciphered) && header.size < sizeof decodedSize;
    return noRoom ? kErrorNotEnoughMemory : LibraryCode(LibErrorCompression);
  }
  return 0;
}

std::int32_t ReadEnciphered(HANDLE file, const ChunkHeader& header, std::uint8_t* destination,
                            const std::uint8_t* key) {
  if (header.size == 0) return 0;
  if (const std::uint32_t code = ReadFileBytes(file, destination, header.size)) return LibraryCode(code);
  // Undone before deciphering, because this XOR lies on top of the enciphered byte. The return for
  // size 0 above ensures that there is a first byte.
  destination[0] ^= OddIdMask(header.id);
  DecipherChunkBuffer(destination, header.size, key);
  return 0;
}

std::int32_t ReadCompressedEnciphered(HANDLE file, const ChunkHeader& header, std::uint8_t* destination,
                                      std::uint32_t decodedSize, const std::uint8_t* key) {
  // Only the decoded size, already read, is in clear. The rest is enciphered as one run that holds
  // the compressed length and then the data: a 100-byte body has a run of 96 bytes and a
  // compressed length of at most 92. Without this test the subtraction below would wrap.
  if (header.size < sizeof(std::uint32_t)) return kErrorNotEnoughMemory;
  WipedBlock work;
  work.size = header.size - sizeof(std::uint32_t);
  if (!AllocateBlock(work.size, work.bytes, false)) return kErrorNotEnoughMemory;
  if (const std::uint32_t code = ReadFileBytes(file, work.bytes, work.size)) return LibraryCode(code);
  if (work.size) work.bytes[0] ^= OddIdMask(header.id);
  DecipherChunkBuffer(work.bytes, work.size, key);
  std::uint32_t compressedLength;
  if (work.size < sizeof compressedLength) return kErrorSilent;
  std::memcpy(&compressedLength, work.bytes, sizeof compressedLength);
  if (compressedLength > work.size - sizeof compressedLength) return LibraryCode(LibErrorCompression);
  return LibraryCode(InflateMemory(destination, decodedSize, work.bytes + sizeof compressedLength, compressedLength));
}

// Reads the body behind the decoded size into `destination`, which holds
// exactly `decodedSize` bytes.
std::int32_t ReadBody(HANDLE file, const ChunkHeader& header, std::uint8_t* destination, std::uint32_t decodedSize,
                      const std::uint8_t* key) {
  const bool enciphered = header.flags & kChunkEnciphered;
  if (enciphered && !key) return kErrorSilent;
  if (!(header.flags & kChunkCompressed)) {
    if (enciphered) return ReadEnciphered(file, header, destination, key);
    return header.size ? LibraryCode(ReadFileBytes(file, destination, header.size)) : 0;
  }
  if (enciphered) return ReadCompressedEnciphered(file, header, destination, decodedSize, key);
  // Behind the decoded size and the compressed length.
  constexpr std::uint32_t kLengthFields = 2 * sizeof(std::uint32_t);
  // A body of 8 bytes or fewer leaves 0 here, so InflateFromHandle accepts no compressed length
  // but 0 for it.
  const std::uint32_t available = header.size > kLengthFields ? header.size - kLengthFields : 0;
  return LibraryCode(InflateFromHandle(file, available, destination, decodedSize));
}

}  // namespace

std::int32_t ReadApplicationFileHeader(HANDLE file, ApplicationRecord& application, bool topLevel) {
  ApplicationFileHeader& header = application.fileHeader;
  if (const std::uint32_t code = ReadFileBytes(file, &header, sizeof header)) return LibraryCode(code);
  if (std::memcmp(header.magic, "PAME", 4) == 0) {
    // Set before the version checks, so the record has its string width even when the version is
    // then refused.
    application.wideStrings = 0;
  } else if (std::memcmp(header.magic, "PAMU", 4) == 0) {
    application.wideStrings = 1;
  } else {
    return kErrorNotAnApplication;
  }
  if (header.runtimeVersion != kApplicationRuntimeVersion) return kErrorIncompatibleVersion;
  if (topLevel && header.kind != kTopLevelApplicationKind) return kErrorIncompatibleVersion;
  return 0;
}

std::int32_t ReadChunkHeader(HANDLE file, ChunkHeader& header) {
  return LibraryCode(ReadFileBytes(file, &header, sizeof header));
}

std::int32_t SkipChunk(HANDLE file, std::uint32_t bodyPosition, const ChunkHeader& header) {
  if (header.size == 0) return 0;
  // File positions are signed 32-bit: a body reaching past them cannot be
  // in the file, and wrapping around would read the stream again.
  const std::uint64_t next = static_cast<std::uint64_t>(bodyPosition) + header.size;
  if (next > 0x7FFFFFFF) return LibraryCode(LibErrorEndOfFile);
  SeekFileFromStart(file, static_cast<std::int32_t>(next));
  return 0;
}

std::int32_t ReadChunkInto(HANDLE file, const ChunkHeader& header, void* destination, std::uint32_t maximum,
                           std::uint32_t* checksum, const std::uint8_t* key) {
  std::uint32_t decodedSize;
  if (const std::int32_t code = ReadDecodedSize(file, header, decodedSize)) return code;
  if (decodedSize > maximum) return kErrorFile;
  auto* bytes = static_cast<std::uint8_t*>(destination);
  if (const std::int32_t code = ReadBody(file, header, bytes, decodedSize, key)) return code;
  // A failed read leaves the checksum as it was, and a good one continues from it, so one variable
  // can run through several chunks.
  if (checksum) *checksum = ChecksumMemory(bytes, decodedSize, *checksum);
  return 0;
}

std::int32_t ReadChunkAlloc(HANDLE file, const ChunkHeader& header, void** destination, const std::uint8_t* key,
                            std::uint32_t* size) {
  *destination = nullptr;
  std::uint32_t decodedSize;
  if (const std::int32_t code = ReadDecodedSize(file, header, decodedSize)) return code;
  std::uint8_t* block;
  if (!AllocateBlock(decodedSize, block, false)) return kErrorNotEnoughMemory;
  if (const std::int32_t code = ReadBody(file, header, block, decodedSize, key)) {
    qvx::FreeBlock(block);
    return code;
  }
  *destination = block;
  if (size) *size = decodedSize;
  return 0;
}

std::uint32_t ChecksumFileSection(HANDLE file, std::uint32_t length) {
  std::uint32_t sum = 0;
  const std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kFileBlockSize]);
  if (!block) return sum;
  while (length > 0) {
    // A length of 0x14000 is read as 0x8000, 0x8000 and 0x4000, each block continuing from the sum
    // before it.
    const std::uint32_t n = std::min(length, kFileBlockSize);
    if (ReadFileBytes(file, block.get(), n) != 0) break;
    sum = ChecksumMemory(block.get(), n, sum);
    length -= n;
  }
  return sum;
}

}  // namespace qvx::player
