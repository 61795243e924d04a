// Inflate from an input stream into an output stream, with fixed buffers
// whatever the size of the data; into the free space of a caller's fixed
// memory buffer directly.
#include <algorithm>
#include <cstring>

#include "qvx/compressed_streams.h"
#include "services/zlib_stream.h"

extern "C" const void* const COutputMemFile_Vtable[];

namespace {

constexpr std::uint32_t kBufferBytes = 8192;

bool Failed(int result) { return result != Z_OK && result != Z_STREAM_END; }

// The library's own memory output over a fixed buffer (not a class derived
// from it): inflate may write into its free space itself, in calls as large
// as that space, which is what uncompress does; what would run past the
// buffer still goes through Write, which refuses it as before.
COutputMemFile* FixedMemoryOutput(COutputFile* output) {
  const void* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(output), sizeof table);
  if (table != static_cast<const void*>(COutputMemFile_Vtable)) return nullptr;
  auto* memory = static_cast<COutputMemFile*>(output);
  return memory->growable ? nullptr : memory;
}

class InflateOutput {
 public:
  InflateOutput(qvx::lib::ZlibBuffers& z, COutputFile* output)
      : z_(z), output_(output), memory_(FixedMemoryOutput(output)) {}

  // Points inflate at where its next output goes.
  void Prepare() {
    const std::uint32_t free = memory_ ? memory_->capacity - Offset() : 0;
    direct_ = free != 0;
    if (!direct_) {
      z_.ResetOutput();
      return;
    }
    z_.stream.next_out = memory_->writePointer;
    z_.stream.avail_out = free;
    room_ = free;
  }
  // Takes what the last inflate produced; a stream code.
  std::uint32_t Take() {
    if (!direct_) return Produced() == 0 ? 0 : output_->Write(z_.output, Produced());
    memory_->writePointer += Produced();
    memory_->length = std::max(memory_->length, Offset());
    return 0;
  }
  std::uint32_t Produced() const { return (direct_ ? room_ : z_.outputSize) - z_.stream.avail_out; }

 private:
  std::uint32_t Offset() const { return static_cast<std::uint32_t>(memory_->writePointer - memory_->block); }

  qvx::lib::ZlibBuffers& z_;
  COutputFile* output_;
  COutputMemFile* memory_;
  bool direct_ = false;
  std::uint32_t room_ = 0;
};

}  // namespace

std::uint32_t DecompressStream(COutputFile* output, CInputFile* input, std::uint32_t n) {
  qvx::lib::ZlibBuffers z(kBufferBytes, kBufferBytes);
  if (!z.Allocate()) return qvx::LibErrorNoMemory;
  const int init = inflateInit2_(&z.stream, MAX_WBITS, qvx::lib::kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (const std::uint32_t code = qvx::lib::ZlibInitCode(init)) return code;
  z.end = inflateEnd;

  InflateOutput out(z, output);
  std::uint32_t left = n == qvx::kWholeStream ? input->GetLength() : n;
  for (;;) {
    if (z.stream.avail_in == 0) {
      if (left == 0) break;
      if (const std::uint32_t code = z.Feed(input, left)) return code;
    }
    out.Prepare();
    const int result = inflate(&z.stream, Z_NO_FLUSH);
    if (Failed(result)) return qvx::LibErrorCompression;
    if (const std::uint32_t code = out.Take()) return code;
    if (result == Z_STREAM_END) break;
  }
  // Whatever inflate still holds; data that stops before the end of its
  // stream fails here.
  for (;;) {
    out.Prepare();
    const int result = inflate(&z.stream, Z_FINISH);
    if (Failed(result)) return qvx::LibErrorCompression;
    if (out.Produced() == 0) return 0;
    if (const std::uint32_t code = out.Take()) return code;
    if (result != Z_OK) return 0;
  }
}
