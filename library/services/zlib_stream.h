// A zlib stream record with its two fixed buffers, ended and freed on every
// path. Shared by compression and decompression.
#pragma once

#include <zlib.h>

#include <cstdint>

#include "qvx/errors.h"
#include "qvx/memory.h"

namespace qvx::lib {

// The zlib version these streams are written for; zlib accepts any 1.x.
inline constexpr const char* kZlibVersion = "1.2.8";

inline std::uint32_t ZlibInitCode(int result) {
  if (result == Z_OK) return 0;
  return result == Z_MEM_ERROR ? LibErrorNoMemory : LibErrorCompression;
}

struct ZlibBuffers {
  z_stream stream{};
  std::uint8_t* input = nullptr;
  std::uint8_t* output = nullptr;
  std::uint32_t inputSize;
  std::uint32_t outputSize;
  int (*end)(z_streamp) = nullptr;  // deflateEnd or inflateEnd once initialised

  ZlibBuffers(std::uint32_t inputBytes, std::uint32_t outputBytes) : inputSize(inputBytes), outputSize(outputBytes) {}
  ~ZlibBuffers() {
    if (end) end(&stream);
    FreeBlock(input);
    FreeBlock(output);
  }
  ZlibBuffers(const ZlibBuffers&) = delete;
  ZlibBuffers& operator=(const ZlibBuffers&) = delete;

  bool Allocate() {
    return AllocateBlock(inputSize, input, false) && AllocateBlock(outputSize, output, false);
  }
  void ResetOutput() {
    stream.next_out = output;
    stream.avail_out = outputSize;
  }
  std::uint32_t Produced() const { return outputSize - stream.avail_out; }
  // Feeds the next piece of the n bytes still wanted from the input.
  template <typename Source>
  std::uint32_t Feed(Source* source, std::uint32_t& left) {
    const std::uint32_t chunk = left < inputSize ? left : inputSize;
    if (const std::uint32_t code = source->Read(input, chunk)) return code;
    left -= chunk;
    stream.next_in = input;
    stream.avail_in = chunk;
    return 0;
  }
};

}  // namespace qvx::lib
