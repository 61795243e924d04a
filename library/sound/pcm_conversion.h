// The plain PCM converters between 8-bit unsigned and 16-bit signed data,
// mono and stereo, at whole-factor rate changes, and the choice of one for
// a pair of formats.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "qvx/sound_filters.h"

namespace qvx::lib {

// Resampling conversions (12), the same at equal rates (12), then the
// four same-format resamplers: 8-bit mono, 8-bit stereo, 16-bit mono,
// 16-bit stereo.
inline constexpr int kPcmConverterCount = 28;
inline constexpr int kResamplingConverters = 0;
inline constexpr int kEqualRateConverters = 12;
inline constexpr int kSameFormatConverters = 24;
extern const SoundConverter kPcmConverters[kPcmConverterCount];

// Where the table holds the converter from `source` to `output`: -1 when
// the formats are equal, -2 when no converter joins them (bits other than 8
// or 16, channels other than 1 or 2, a rate of 0).
int PcmConverterIndex(const WAVEFORMATEX& source, const WAVEFORMATEX& output);

// How a rate changes: every `down`-th frame taken, each written `up` times.
struct RateFactors {
  std::uint32_t down;
  std::uint32_t up;
};
RateFactors PcmRateFactors(std::uint32_t sourceRate, std::uint32_t outputRate);

// Bytes of 1.2 seconds of the format (channels x bytes x rate x 120 / 100).
std::uint32_t PcmBufferBytes(const WAVEFORMATEX& format);

}  // namespace qvx::lib
