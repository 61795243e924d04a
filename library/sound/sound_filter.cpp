// CSoundFilter: the base of every sound decoding object. The library owns
// the output format and the conversion into it; the plug-in decodes.
#include <algorithm>
#include <cstring>

#include "qvx/errors.h"
#include "qvx/memory.h"
#include "qvx/sound_filters.h"
#include "sound/pcm_conversion.h"

// The table as objects hold it: slot 0, not the compiler's table head.
QVX_EXPORT_VTABLE(CSoundFilter_vtable, 12CSoundFilter);
QVX_DECLARE_TABLE_HEAD(soundFilterTableHead, 12CSoundFilter);

namespace {

// The code SetOutputFormat gives formats that no converter joins.
constexpr std::uint32_t kUnconvertibleFormat = 2;

// Returns the conversion to the idle state that CSoundFilter_Construct sets up, in which
// ReadConverted hands requests straight to Read.
void DropConversion(SoundConversion& conversion) {
  qvx::FreeBlock(conversion.buffer);
  conversion.active = 0;
  conversion.ratio = 1.0f;
  conversion.converter = nullptr;
  conversion.downFactor = 1;
  conversion.upFactor = 1;
}

// Bits become bytes before the multiplication: 16-bit stereo gives 2 * (16 / 8) = 4. ReadConverted
// divides by the result, so it must not be 0 while a conversion is active.
std::uint32_t FrameBytes(const WAVEFORMATEX& format) { return format.nChannels * (format.wBitsPerSample / 8u); }

void CopyFields(CSoundFilter* self, const CSoundFilter* other) {
  self->outputFormat = other->outputFormat;
  self->sourceFormat = other->sourceFormat;
  self->conversion = other->conversion;
}

}  // namespace

// Works on memory the caller supplies: it sets the virtual table by hand and makes the conversion
// idle, but leaves both formats as they were.
CSoundFilter* CSoundFilter_Construct(CSoundFilter* self) {
  qvx::SetTableFromHead(self, soundFilterTableHead);
  self->conversion = SoundConversion{0, 1.0f, nullptr, nullptr, 1, 1};
  return self;
}

CSoundFilter* CSoundFilter_CopyConstruct(CSoundFilter* self, const CSoundFilter* other) {
  CSoundFilter_Construct(self);
  CopyFields(self, other);
  return self;
}

CSoundFilter* CSoundFilter_Assign(CSoundFilter* self, const CSoundFilter* other) {
  CopyFields(self, other);
  return self;
}

void CSoundFilter_Destruct(CSoundFilter* self) { DropConversion(self->conversion); }

void* CSoundFilter::DeletingDestructor(std::uint32_t flags) {
  this->~CSoundFilter();
  if (flags & 1) {
    // FreeMemory takes the address of a pointer, which needs a local copy of this. After it the
    // returned address must not be used as an object.
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

std::uint32_t CSoundFilter::SetOutputFormat(const WAVEFORMATEX* format) {
  // The old conversion goes first, so an early return below leaves reads unconverted rather than
  // tied to a converter for the earlier format.
  DropConversion(conversion);
  if (!format) return kUnconvertibleFormat;
  outputFormat = *format;
  const int index = qvx::lib::PcmConverterIndex(sourceFormat, outputFormat);
  // An index of -1 counts as success with the conversion left idle; any other negative index means
  // the two formats cannot be joined.
  if (index == -1) return 0;
  if (index < 0) return kUnconvertibleFormat;
  const qvx::lib::RateFactors factors =
      qvx::lib::PcmRateFactors(sourceFormat.nSamplesPerSec, outputFormat.nSamplesPerSec);
  const std::uint32_t sourceBytes = qvx::lib::PcmBufferBytes(sourceFormat);
  const std::uint32_t outputBytes = qvx::lib::PcmBufferBytes(outputFormat);
  if (!qvx::AllocateBlock(sourceBytes, conversion.buffer, false)) return qvx::LibErrorNoMemory;
  conversion.converter = qvx::lib::kPcmConverters[index];
  conversion.downFactor = factors.down;
  conversion.upFactor = factors.up;
  // Output bytes per source byte: buffers of 1000 source and 4000 output bytes give 4.0, and
  // ReadConverted divides by it.
  conversion.ratio = static_cast<float>(outputBytes) / static_cast<float>(sourceBytes);
  conversion.active = 1;
  return 0;
}

std::uint32_t CSoundFilter::ReadConverted(void* destination, std::uint32_t n, std::uint32_t* count) {
  if (!conversion.active) return Read(destination, n, count);
  if (!conversion.buffer) return qvx::LibErrorNoMemory;
  const std::uint32_t sourceFrame = FrameBytes(sourceFormat);
  const std::uint32_t outputFrame = FrameBytes(outputFormat);
  // Source bytes for n output bytes, kept inside the conversion buffer and
  // to whole frames whose output fits the n bytes even where the rates are
  // not whole multiples of each other.
  std::uint64_t wanted = static_cast<std::uint64_t>(static_cast<double>(n) / conversion.ratio);
  // SetOutputFormat allocated the buffer with this same size, so a larger request is read short
  // instead of overrunning it.
  wanted = std::min<std::uint64_t>(wanted, qvx::lib::PcmBufferBytes(sourceFormat));
  std::uint64_t frames = wanted / sourceFrame;
  // With 4-byte frames on both sides, downFactor 2, upFactor 1, ratio 0.5 and n = 1000, wanted is
  // 2000 bytes, or 500 source frames, if the buffer holds that much; 1000 / (4 * 1) = 250, times
  // 2, allows the same 500.
  const std::uint64_t outputFrames = n / (static_cast<std::uint64_t>(outputFrame) * conversion.upFactor);
  frames = std::min(frames, outputFrames * conversion.downFactor);
  std::uint32_t got = 0;
  const std::uint32_t code = Read(conversion.buffer, static_cast<std::uint32_t>(frames * sourceFrame), &got);
  if (count) *count = got;
  // The converter trusts its frame count, so a decoder that reports more than was asked for must
  // not push it past the data; a trailing partial frame is dropped by the division.
  got = std::min(got, static_cast<std::uint32_t>(frames * sourceFrame));
  conversion.converter(conversion.buffer, destination, got / sourceFrame, conversion.downFactor,
                       conversion.upFactor);
  return code;
}

WAVEFORMATEX* CSoundFilter::GetOutputFormat() { return &outputFormat; }

WAVEFORMATEX* CSoundFilter::GetSourceFormat() { return &sourceFormat; }
