/*
 * Decompresses a chunk body either from memory or straight from the file, returning 0 or a library
 * error code. In both cases the caller gives the compressed bytes a bound and the destination a
 * fixed size.
 */
#include "runner/data/inflate.h"

#include "qvx/compressed_streams.h"
#include "qvx/files.h"
#include "qvx/streams.h"

namespace qvx::player {

std::uint32_t InflateMemory(void* destination, std::uint32_t destinationSize, const void* source,
                            std::uint32_t sourceSize) {
  alignas(CInputMemFile) unsigned char storage[sizeof(CInputMemFile)];
  // Built by hand in aligned stack storage, so the matching destruct call must be reached on
  // failure too; hence no early return.
  CInputMemFile* input = CInputMemFile_Construct(reinterpret_cast<CInputMemFile*>(storage));
  std::uint32_t code = input->Attach(source, sourceSize);
  if (code == 0) code = InflateToMemory(destination, destinationSize, input, sourceSize);
  CInputMemFile_Destruct(input);
  return code;
}

std::uint32_t InflateFromHandle(HANDLE file, std::uint32_t available, void* destination,
                                std::uint32_t destinationSize) {
  std::uint32_t compressedLength = 0;
  if (const std::uint32_t code = ReadFileBytes(file, &compressedLength, sizeof compressedLength)) return code;
  // `available` does not count the length field just read.
  if (compressedLength > available) return LibErrorCompression;
  return InflateHandleToMemory(destination, destinationSize, file, compressedLength);
}

}  // namespace qvx::player
