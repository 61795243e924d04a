// Inflate from an input stream into an output stream, with fixed buffers
// whatever the size of the data.
#include "qvx/compressed_streams.h"
#include "services/zlib_stream.h"

namespace {

constexpr std::uint32_t kBufferBytes = 8192;

std::uint32_t WriteProduced(qvx::lib::ZlibBuffers& z, COutputFile* output) {
  const std::uint32_t produced = z.Produced();
  if (produced == 0) return 0;
  return output->Write(z.output, produced);
}

bool Failed(int result) { return result != Z_OK && result != Z_STREAM_END; }

}  // namespace

std::uint32_t DecompressStream(COutputFile* output, CInputFile* input, std::uint32_t n) {
  qvx::lib::ZlibBuffers z(kBufferBytes, kBufferBytes);
  if (!z.Allocate()) return qvx::LibErrorNoMemory;
  const int init = inflateInit2_(&z.stream, MAX_WBITS, qvx::lib::kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (const std::uint32_t code = qvx::lib::ZlibInitCode(init)) return code;
  z.end = inflateEnd;

  std::uint32_t left = n == qvx::kWholeStream ? input->GetLength() : n;
  for (;;) {
    if (z.stream.avail_in == 0) {
      if (left == 0) break;
      if (const std::uint32_t code = z.Feed(input, left)) return code;
    }
    z.ResetOutput();
    const int result = inflate(&z.stream, Z_NO_FLUSH);
    if (Failed(result)) return qvx::LibErrorCompression;
    if (const std::uint32_t code = WriteProduced(z, output)) return code;
    if (result == Z_STREAM_END) break;
  }
  // Whatever inflate still holds; data that stops before the end of its
  // stream fails here.
  for (;;) {
    z.ResetOutput();
    const int result = inflate(&z.stream, Z_FINISH);
    if (Failed(result)) return qvx::LibErrorCompression;
    if (z.Produced() == 0) return 0;
    if (const std::uint32_t code = WriteProduced(z, output)) return code;
    if (result != Z_OK) return 0;
  }
}
