// Compression and decompression between file handles and memory, through
// temporary streams that are destroyed on every path.
#include "qvx/compressed_streams.h"

namespace {

constexpr std::uint32_t kOutputBufferBytes = 4096;

// Runs `work` on a buffered output over the handle. The last buffer's write
// is part of the result: data lost there is a failure, not a success.
template <typename Work>
std::uint32_t WithOutputHandle(HANDLE file, Work work) {
  COutputBufFile output;
  output.AttachHandle(file, kOutputBufferBytes);
  std::uint32_t code = work(output);
  if (code == 0) code = output.Flush();
  return code;
}

}  // namespace

std::uint32_t CompressMemoryToHandle(HANDLE output, const void* data, std::uint32_t size, std::int32_t level) {
  CInputMemFile input;
  input.Attach(data, size);
  return WithOutputHandle(output, [&](COutputBufFile& out) { return CompressStream(&out, &input, size, level); });
}

std::uint32_t CompressHandleToHandle(HANDLE output, HANDLE inputFile, std::uint32_t n, std::int32_t level) {
  CInputBufFile input;
  if (const std::uint32_t code = input.Attach(inputFile)) return code;
  return WithOutputHandle(output, [&](COutputBufFile& out) { return CompressStream(&out, &input, n, level); });
}

std::uint32_t DecompressMemoryToHandle(HANDLE output, const void* data, std::uint32_t size) {
  CInputMemFile input;
  input.Attach(data, size);
  return WithOutputHandle(output, [&](COutputBufFile& out) { return DecompressStream(&out, &input, size); });
}

std::uint32_t DecompressHandleToMemory(void* destination, HANDLE inputFile, std::uint32_t n) {
  CInputBufFile input;
  if (const std::uint32_t code = input.Attach(inputFile)) return code;
  COutputMemFile output;
  output.AttachBuffer(destination, qvx::kUnsizedMemoryCapacity);
  // Running past the capacity is the memory stream's own LibErrorStreamFull.
  return DecompressStream(&output, &input, n);
}

std::uint32_t DecompressHandleToHandle(HANDLE output, HANDLE inputFile, std::uint32_t n) {
  CInputBufFile input;
  if (const std::uint32_t code = input.Attach(inputFile)) return code;
  return WithOutputHandle(output, [&](COutputBufFile& out) { return DecompressStream(&out, &input, n); });
}
