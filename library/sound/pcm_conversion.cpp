// One template makes every converter: a frame is read, its channels are
// averaged in the source's own sample form when stereo becomes mono, each
// sample changes width (8-bit unsigned <-> 16-bit signed), and mono becomes
// stereo by writing the sample twice.
#include "sound/pcm_conversion.h"

#include <cstring>

namespace qvx::lib {

namespace {

// Left undefined for other widths, so a converter for them does not compile.
template <int Bits>
struct Sample;

template <>
struct Sample<8> {
  using Type = std::uint8_t;
  // Unsigned samples centre on 128, and To moves that centre to 0: 0 becomes -32768, 128 becomes 0
  // and 255 becomes 32512.
  static int Mix(int left, int right) { return (left + right) / 2; }
  template <int ToBits>
  static int To(int value) {
    if constexpr (ToBits == 8) return value;
    else return (value - 128) * 256;
  }
};

template <>
struct Sample<16> {
  using Type = std::int16_t;
  // The shift rounds down where a division would round towards zero: -3 and 0 mix to -2, not -1.
  // In To, -32768 becomes 0, -1 becomes 127 and 32767 becomes 255.
  static int Mix(int left, int right) { return (left + right) >> 1; }
  template <int ToBits>
  static int To(int value) {
    if constexpr (ToBits == 16) return value;
    else return (value >> 8) + 128;
  }
};

// Copies the bytes rather than casting the pointer, as a 16-bit sample may lie at an odd address.
template <int Bits>
typename Sample<Bits>::Type Load(const std::uint8_t* at) {
  typename Sample<Bits>::Type value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <int Bits>
void Store(std::uint8_t* at, int value) {
  const auto sample = static_cast<typename Sample<Bits>::Type>(value);
  std::memcpy(at, &sample, sizeof sample);
}

// `frames` counts source frames. The output has one group of `up` frames for each source frame
// taken: 5 frames with down 2 take frames 0, 2 and 4, so 3 come out with up 1. The destination
// must have room for them all.
template <int InBits, int InChannels, int OutBits, int OutChannels, bool Resample>
void Convert(const void* source, void* destination, std::uint32_t frames, std::uint32_t down, std::uint32_t up) {
  constexpr std::uint32_t kInFrame = InChannels * InBits / 8;
  constexpr std::uint32_t kOutFrame = OutChannels * OutBits / 8;
  constexpr std::uint32_t kOutSample = OutBits / 8;
  // The equal-rate converters share the signature, so whatever factors they are given are
  // overridden here.
  if constexpr (!Resample) down = up = 1;
  // A step of 0 would keep the loop on the first frame forever.
  if (down == 0) down = 1;
  const auto* in = static_cast<const std::uint8_t*>(source);
  auto* out = static_cast<std::uint8_t*>(destination);
  for (std::uint32_t frame = 0; frame < frames; frame += down) {
    const std::uint8_t* at = in + static_cast<std::size_t>(frame) * kInFrame;
    int left = Load<InBits>(at);
    // A mono source fills both sides, which is how a stereo output gets its sample twice.
    int right = InChannels == 2 ? Load<InBits>(at + InBits / 8) : left;
    if constexpr (InChannels == 2 && OutChannels == 1) left = right = Sample<InBits>::Mix(left, right);
    left = Sample<InBits>::template To<OutBits>(left);
    right = Sample<InBits>::template To<OutBits>(right);
    for (std::uint32_t copy = 0; copy < up; ++copy) {
      Store<OutBits>(out, left);
      if constexpr (OutChannels == 2) Store<OutBits>(out + kOutSample, right);
      out += kOutFrame;
    }
  }
}

// The twelve conversions of one kind, by row (source: 8-bit mono, 8-bit
// stereo, 16-bit mono, 16-bit stereo) and column (channels only; width to
// mono; width to stereo).
#define QVX_PCM_ROWS(resample)                                                                 \
  Convert<8, 1, 8, 2, resample>, Convert<8, 1, 16, 1, resample>, Convert<8, 1, 16, 2, resample>, \
      Convert<8, 2, 8, 1, resample>, Convert<8, 2, 16, 1, resample>, Convert<8, 2, 16, 2, resample>, \
      Convert<16, 1, 16, 2, resample>, Convert<16, 1, 8, 1, resample>, Convert<16, 1, 8, 2, resample>, \
      Convert<16, 2, 16, 1, resample>, Convert<16, 2, 8, 1, resample>, Convert<16, 2, 8, 2, resample>

bool Convertible(const WAVEFORMATEX& format) {
  return (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
         (format.nChannels == 1 || format.nChannels == 2) && format.nSamplesPerSec != 0;
}

// 0 8-bit mono, 1 8-bit stereo, 2 16-bit mono, 3 16-bit stereo.
int FormatRow(const WAVEFORMATEX& format) { return format.nChannels + 2 * format.wBitsPerSample / 8 - 3; }

}  // namespace

// The order is fixed by the index arithmetic in PcmConverterIndex and by the constants 0, 12 and
// 24. Within the first two groups each source row takes three entries.
const SoundConverter kPcmConverters[kPcmConverterCount] = {
    QVX_PCM_ROWS(true),
    QVX_PCM_ROWS(false),
    Convert<8, 1, 8, 1, true>,
    Convert<8, 2, 8, 2, true>,
    Convert<16, 1, 16, 1, true>,
    Convert<16, 2, 16, 2, true>,
};

#undef QVX_PCM_ROWS

int PcmConverterIndex(const WAVEFORMATEX& source, const WAVEFORMATEX& output) {
  const bool sameRate = source.nSamplesPerSec == output.nSamplesPerSec;
  const bool sameBits = source.wBitsPerSample == output.wBitsPerSample;
  // Equality is tested before support, so two equal formats give -1 even when no converter could
  // read them.
  if (sameBits && source.nChannels == output.nChannels && sameRate) return -1;
  if (!Convertible(source) || !Convertible(output)) return -2;
  if (sameBits && source.nChannels == output.nChannels) return kSameFormatConverters + FormatRow(source);
  // With equal widths the channels must differ by now, so column 0 is enough. From 16-bit stereo
  // at 44100 to 8-bit mono at 22050 the row is 2 + 4 - 3 = 3 and the column 1, giving 0 + 9 + 1 =
  // 10.
  const int column = sameBits ? 0 : output.nChannels == 1 ? 1 : 2;
  return (sameRate ? kEqualRateConverters : kResamplingConverters) + 3 * FormatRow(source) + column;
}

// At most one factor leaves 1, and the quotient is truncated: 11025 to 44100 gives up 4, 44100 to
// 22050 gives down 2, and 48000 to 44100 keeps both at 1.
RateFactors PcmRateFactors(std::uint32_t sourceRate, std::uint32_t outputRate) {
  RateFactors factors{1, 1};
  if (sourceRate == 0 || outputRate == 0) return factors;
  if (outputRate > sourceRate) factors.up = outputRate / sourceRate;
  if (outputRate < sourceRate) factors.down = sourceRate / outputRate;
  return factors;
}

std::uint32_t PcmBufferBytes(const WAVEFORMATEX& format) {
  // 16-bit stereo at 44100 makes 176400 bytes a second and a result of 211680. A width below 8
  // bits gives 0, which CSound::SetFormat refuses.
  const std::uint64_t perSecond =
      static_cast<std::uint64_t>(format.nChannels) * (format.wBitsPerSample / 8) * format.nSamplesPerSec;
  const std::uint64_t bytes = perSecond * 120 / 100;
  return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
}

}  // namespace qvx::lib
