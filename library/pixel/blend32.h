// Rows of the 32-bit blend ink, four pixels at a time: per channel
// (s x sw + d x dw) >> 7 with sw + dw = 128. kSourceFourthByte keeps the
// source's fourth byte (the MMX blend), otherwise it is 0. The results are
// those of ink::Blend word by word; weights above 128 have no defined
// result and take the word-by-word form.
#pragma once

#include <cstdint>

#include "pixel/ink32_ops.h"
#include "pixel/simd.h"

namespace qvx::pixel::p32 {

#if QVX_PIXEL_SSE2
struct BlendWeights {
  BlendWeights(std::uint32_t sw, std::uint32_t dw)
      : source(_mm_setr_epi16(sw, sw, sw, 0, sw, sw, sw, 0)), destination(_mm_setr_epi16(dw, dw, dw, 0, dw, dw, dw, 0)) {}
  __m128i source;
  __m128i destination;
};

template <bool kSourceFourthByte>
inline __m128i Blend4(__m128i s, __m128i d, const BlendWeights& weights) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), weights.source),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), weights.destination));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), weights.source),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), weights.destination));
  const __m128i blended = _mm_packus_epi16(_mm_srli_epi16(lo, 7), _mm_srli_epi16(hi, 7));
  if (!kSourceFourthByte) return blended;
  return _mm_or_si128(blended, _mm_and_si128(s, _mm_set1_epi32(static_cast<int>(0xFF000000))));
}
#endif

template <bool kSourceFourthByte>
inline std::uint32_t BlendWord(std::uint32_t s, std::uint32_t d, std::uint32_t sw, std::uint32_t dw) {
  return ink::Blend(s, d, sw, dw) | (kSourceFourthByte ? s & 0xFF000000 : 0);
}

// Every source word over the destination row.
template <bool kSourceFourthByte>
void BlendRow(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw, std::uint32_t dw) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  if (BlendWeightsInRange(sw, dw)) {
    const BlendWeights weights(sw, dw);
    for (; i + 4 <= n; i += 4) {
      Store128(d + 4 * i, Blend4<kSourceFourthByte>(Load128(s + 4 * i), Load128(d + 4 * i), weights));
    }
  }
#endif
  for (; i < n; ++i) Store32(d + 4 * i, BlendWord<kSourceFourthByte>(Load32(s + 4 * i), Load32(d + 4 * i), sw, dw));
}

// Source words equal to `transparent` leave the destination.
template <bool kSourceFourthByte>
void BlendTransparentRow(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw, std::uint32_t dw,
                         std::uint32_t transparent) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  if (BlendWeightsInRange(sw, dw)) {
    const BlendWeights weights(sw, dw);
    const __m128i key = _mm_set1_epi32(static_cast<int>(transparent));
    for (; i + 4 <= n; i += 4) {
      const __m128i source = Load128(s + 4 * i);
      const __m128i hole = _mm_cmpeq_epi32(source, key);
      if (_mm_movemask_epi8(hole) == 0xFFFF) continue;
      const __m128i destination = Load128(d + 4 * i);
      const __m128i blended = Blend4<kSourceFourthByte>(source, destination, weights);
      Store128(d + 4 * i, _mm_or_si128(_mm_and_si128(hole, destination), _mm_andnot_si128(hole, blended)));
    }
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t v = Load32(s + 4 * i);
    if (v != transparent) Store32(d + 4 * i, BlendWord<kSourceFourthByte>(v, Load32(d + 4 * i), sw, dw));
  }
}

}  // namespace qvx::pixel::p32
