// Deflate from an input stream into an output stream, with fixed buffers
// whatever the size of the data.
#include <algorithm>

#include "qvx/compressed_streams.h"
#include "services/zlib_stream.h"

namespace {

constexpr std::uint32_t kInputBytes = 8192;
constexpr std::uint32_t kOutputBytes = kInputBytes + kInputBytes / 4 + 12;

// Drains the output buffer and resets it, so that the next deflate call has the whole buffer to
// write into.
std::uint32_t WriteProduced(qvx::lib::ZlibBuffers& z, COutputFile* output) {
  const std::uint32_t produced = z.Produced();
  if (produced == 0) return 0;
  const std::uint32_t code = output->Write(z.output, produced);
  z.ResetOutput();
  return code;
}

}  // namespace

std::uint32_t CompressStream(COutputFile* output, CInputFile* input, std::uint32_t n, std::int32_t level) {
  // The default marker bypasses the clamp; a level of 12 runs as 9.
  if (level != qvx::kDefaultCompression) level = std::clamp(level, 0, 9);
  qvx::lib::ZlibBuffers z(kInputBytes, kOutputBytes);
  if (!z.Allocate()) return qvx::LibErrorNoMemory;
  const int init = deflateInit2_(&z.stream, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                 qvx::lib::kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (const std::uint32_t code = qvx::lib::ZlibInitCode(init)) return code;
  // Set only after a successful init, so a failed one leaves no deflateEnd to run.
  z.end = deflateEnd;

  std::uint32_t left = n == qvx::kWholeStream ? input->GetLength() : n;
  z.ResetOutput();
  for (;;) {
    // Input is fed only once deflate has taken all of the last piece; until then each pass just
    // drains more output.
    if (z.stream.avail_in == 0) {
      if (left == 0) break;
      if (const std::uint32_t code = z.Feed(input, left)) return code;
    }
    const int result = deflate(&z.stream, Z_NO_FLUSH);
    if (result != Z_OK) return qvx::LibErrorCompression;
    if (const std::uint32_t code = WriteProduced(z, output)) return code;
  }
  // With no input left, Z_FINISH is repeated: Z_OK means the output filled up before the end, so
  // it is written out and deflate called again until Z_STREAM_END.
  for (;;) {
    const int result = deflate(&z.stream, Z_FINISH);
    if (result != Z_OK && result != Z_STREAM_END) return qvx::LibErrorCompression;
    if (z.Produced() == 0) return 0;
    if (const std::uint32_t code = WriteProduced(z, output)) return code;
    if (result == Z_STREAM_END) return 0;
  }
}
