// Inflate from an input stream into an output stream, with fixed buffers
// whatever the size of the data; from the library's own memory input and
// into the free space of a caller's fixed memory buffer directly.
#include <algorithm>
#include <cstring>

#include "qvx/compressed_streams.h"
#include "services/zlib_stream.h"

QVX_DECLARE_TABLE_HEAD(memoryOutputTableHead, 14COutputMemFile);
QVX_DECLARE_TABLE_HEAD(memoryInputTableHead, 13CInputMemFile);

namespace {

constexpr std::uint32_t kBufferBytes = 8192;

bool Failed(int result) { return result != Z_OK && result != Z_STREAM_END; }

// Whether the object is of the class whose compiler table this is, not of a
// class derived from it.
bool HasTable(const void* object, const void* const* tableHead) {
  const void* table = nullptr;
  std::memcpy(&table, object, sizeof table);
  return table == static_cast<const void*>(tableHead + 2);
}

// The library's own memory output over a fixed buffer: inflate may write
// into its free space itself, in calls as large as that space, which is
// what uncompress does; what would run past the buffer still goes through
// Write, which refuses it as before.
COutputMemFile* FixedMemoryOutput(COutputFile* output) {
  if (!HasTable(output, memoryOutputTableHead)) return nullptr;
  auto* memory = static_cast<COutputMemFile*>(output);
  return memory->growable ? nullptr : memory;
}

CInputMemFile* MemoryInput(CInputFile* input) {
  return HasTable(input, memoryInputTableHead) ? static_cast<CInputMemFile*>(input) : nullptr;
}

// Where the compressed bytes come from: 8192-byte reads into the input
// buffer, or in place, the bytes of a memory input where they lie, as many
// 8192-byte pieces of the n bytes as it holds in one go, so that inflate
// runs its fast loop over all of them as uncompress does. In place, the
// input's position ends at the end of the last piece inflate took bytes
// from, where the reads would have left it; a piece that runs past the
// input's end is read, and fails, as before.
class InflateInput {
 public:
  InflateInput(qvx::lib::ZlibBuffers& z, CInputFile* input, CInputMemFile* inPlace, std::uint32_t n)
      : z_(z), input_(input), inPlace_(inPlace), left_(n) {}
  ~InflateInput() { Settle(); }
  InflateInput(const InflateInput&) = delete;
  InflateInput& operator=(const InflateInput&) = delete;

  bool Exhausted() const { return left_ == 0; }
  // Called when inflate has taken every byte given so far; a stream code.
  std::uint32_t Feed() {
    Settle();
    if (inPlace_ != nullptr && !givenInPlace_) {
      givenInPlace_ = true;
      const std::uint32_t readable = inPlace_->remaining;
      const std::uint32_t pieces = left_ <= readable ? left_ : readable - readable % kBufferBytes;
      if (pieces != 0) {
        z_.stream.next_in = inPlace_->readPointer;
        z_.stream.avail_in = pieces;
        given_ = pieces;
        left_ -= pieces;
        return 0;
      }
    }
    return z_.Feed(input_, left_);
  }

 private:
  // Moves the memory input past the pieces inflate took bytes from (at
  // least the first one, which the reads take before inflate runs).
  void Settle() {
    if (given_ == 0) return;
    const std::uint64_t taken = given_ - z_.stream.avail_in;
    const std::uint64_t pieces = std::max<std::uint64_t>((taken + kBufferBytes - 1) / kBufferBytes, 1);
    const auto read = static_cast<std::uint32_t>(std::min<std::uint64_t>(given_, pieces * kBufferBytes));
    inPlace_->readPointer += read;
    inPlace_->position += read;
    inPlace_->remaining -= read;
    given_ = 0;
  }

  qvx::lib::ZlibBuffers& z_;
  CInputFile* input_;
  CInputMemFile* inPlace_;  // null: read throughout
  std::uint32_t left_;
  bool givenInPlace_ = false;
  std::uint32_t given_ = 0;  // bytes given in place and not yet settled
};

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

// n bytes of the input inflated into the output; a stream code.
std::uint32_t Inflate(qvx::lib::ZlibBuffers& z, COutputFile* output, CInputFile* input, CInputMemFile* inPlace,
                      std::uint32_t n) {
  InflateOutput out(z, output);
  InflateInput in(z, input, inPlace, n);
  for (;;) {
    if (z.stream.avail_in == 0) {
      if (in.Exhausted()) break;
      if (const std::uint32_t code = in.Feed()) return code;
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

}  // namespace

std::uint32_t DecompressStream(COutputFile* output, CInputFile* input, std::uint32_t n) {
  qvx::lib::ZlibBuffers z(kBufferBytes, kBufferBytes);
  if (!z.Allocate()) return qvx::LibErrorNoMemory;
  const int init = inflateInit2_(&z.stream, MAX_WBITS, qvx::lib::kZlibVersion, static_cast<int>(sizeof(z_stream)));
  if (const std::uint32_t code = qvx::lib::ZlibInitCode(init)) return code;
  z.end = inflateEnd;
  if (n == qvx::kWholeStream) n = input->GetLength();

  // From memory into a fixed memory buffer the bytes are inflated in place.
  // Where that fails, how much output it reports and how far the input
  // moves depend on where the reads would have cut the input: both streams
  // are put back and the reads run instead, writing the same bytes again.
  COutputMemFile* memoryOutput = FixedMemoryOutput(output);
  CInputMemFile* memoryInput = MemoryInput(input);
  if (memoryOutput != nullptr && memoryInput != nullptr) {
    std::uint8_t* const readBefore = memoryInput->readPointer;
    const std::uint32_t positionBefore = memoryInput->position, remainingBefore = memoryInput->remaining;
    std::uint8_t* const writeBefore = memoryOutput->writePointer;
    const std::uint32_t lengthBefore = memoryOutput->length;
    if (Inflate(z, output, input, memoryInput, n) == 0) return 0;
    memoryInput->readPointer = readBefore;
    memoryInput->position = positionBefore;
    memoryInput->remaining = remainingBefore;
    memoryOutput->writePointer = writeBefore;
    memoryOutput->length = lengthBefore;
    if (inflateReset(&z.stream) != Z_OK) return qvx::LibErrorCompression;
    z.stream.avail_in = 0;
  }
  return Inflate(z, output, input, nullptr, n);
}
