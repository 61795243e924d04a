// Rows of the 15- and 16-bit blend ink and alpha blend, eight pixels at a
// time. Expansion shifts each field up by the bits its channel lacks and
// packing shifts the result down by as many, so blending the expansions and
// packing by truncation is the same as blending the fields themselves:
// floor(floor(8x / 128) / 8) = floor(x / 128). The vector loops work on the
// fields; remainders and weights outside 0..128 take the word-by-word
// routines, whose results the loops equal.
#pragma once

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/pixel_format.h"
#include "pixel/simd.h"

namespace qvx::pixel {

#if QVX_PIXEL_SSE2
// Combines the fields of two rows of eight words: for each field,
// weigh(source field, destination field) gives the new field in the low bits
// of each lane; the result is packed back (5-5-5: bit 15 clear).
template <class L, class Weigh>
inline __m128i PerField16(__m128i s, __m128i d, Weigh weigh) {
  const auto field = [](__m128i p, std::uint32_t mask, int shift) {
    return _mm_srli_epi16(_mm_and_si128(p, _mm_set1_epi16(static_cast<short>(mask))), shift);
  };
  const auto place = [](__m128i f, std::uint32_t mask, int shift) {
    return _mm_and_si128(_mm_slli_epi16(f, shift), _mm_set1_epi16(static_cast<short>(mask)));
  };
  const __m128i red = weigh(field(s, L::kRed, L::kRedShift), field(d, L::kRed, L::kRedShift));
  const __m128i green = weigh(field(s, L::kGreen, 5), field(d, L::kGreen, 5));
  const __m128i blue = weigh(field(s, L::kBlue, 0), field(d, L::kBlue, 0));
  return _mm_or_si128(_mm_or_si128(place(red, L::kRed, L::kRedShift), place(green, L::kGreen, 5)),
                      place(blue, L::kBlue, 0));
}

// (s x sw + d x dw) >> 7 per field, for sw + dw = 128.
template <class L>
inline __m128i BlendWords8(__m128i s, __m128i d, __m128i sw, __m128i dw) {
  return PerField16<L>(s, d, [&](__m128i fs, __m128i fd) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fs, sw), _mm_mullo_epi16(fd, dw)), 7);
  });
}
#endif

// The blend word by word: the plain formula, or the packed-word one.
template <class L, bool kMmx>
inline std::uint32_t BlendWord16(std::uint32_t s, std::uint32_t d, std::uint32_t sw, std::uint32_t dw) {
  if (kMmx) return L::Pack(MmxBlend(L::Expand(s), L::Expand(d), dw));
  return L::Pack(Blend(L::Expand(s), L::Expand(d), sw, dw));
}

// Every source word over the destination row.
template <class L, bool kMmx>
void BlendRow16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw, std::uint32_t dw) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  if (dw <= 128 && sw + dw == 128) {
    const __m128i sourceWeight = _mm_set1_epi16(static_cast<short>(sw));
    const __m128i destinationWeight = _mm_set1_epi16(static_cast<short>(dw));
    for (; i + 8 <= n; i += 8) {
      Store128(d + 2 * i, BlendWords8<L>(Load128(s + 2 * i), Load128(d + 2 * i), sourceWeight, destinationWeight));
    }
  }
#endif
  for (; i < n; ++i) Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<L, kMmx>(Load16(s + 2 * i), Load16(d + 2 * i), sw, dw)));
}

// Source words equal to `transparent` (as whole values) leave the destination.
template <class L, bool kMmx>
void BlendTransparentRow16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw,
                           std::uint32_t dw, std::uint32_t transparent) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  if (dw <= 128 && sw + dw == 128 && transparent <= 0xFFFF) {
    const __m128i sourceWeight = _mm_set1_epi16(static_cast<short>(sw));
    const __m128i destinationWeight = _mm_set1_epi16(static_cast<short>(dw));
    const __m128i key = _mm_set1_epi16(static_cast<short>(transparent));
    for (; i + 8 <= n; i += 8) {
      const __m128i source = Load128(s + 2 * i);
      const __m128i hole = _mm_cmpeq_epi16(source, key);
      const __m128i destination = Load128(d + 2 * i);
      const __m128i blended = BlendWords8<L>(source, destination, sourceWeight, destinationWeight);
      Store128(d + 2 * i, _mm_or_si128(_mm_and_si128(hole, destination), _mm_andnot_si128(hole, blended)));
    }
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t v = Load16(s + 2 * i);
    if (v != transparent) Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<L, kMmx>(v, Load16(d + 2 * i), sw, dw)));
  }
}

// One row through the alpha plane: 0 leaves the destination, 255 copies the
// source word as it is, other alphas store (s x a + d x (256 - a)) >> 8 per
// channel of the expansions, packed.
template <class L>
inline std::uint32_t AlphaMixWord16(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return L::Pack(AlphaMix(L::Expand(s), L::Expand(d), a));
}

template <class L>
void AlphaRow16(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t n) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i whole = _mm_set1_epi16(256);
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i)), zero);
    const __m128i keep = _mm_cmpeq_epi16(a, zero);
    if (_mm_movemask_epi8(keep) == 0xFFFF) continue;
    const __m128i copy = _mm_cmpeq_epi16(a, full);
    const __m128i source = Load128(s + 2 * i);
    const __m128i destination = Load128(d + 2 * i);
    const __m128i complement = _mm_sub_epi16(whole, a);
    const __m128i mixed = PerField16<L>(source, destination, [&](__m128i fs, __m128i fd) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fs, a), _mm_mullo_epi16(fd, complement)), 8);
    });
    const __m128i chosen = _mm_or_si128(_mm_and_si128(copy, source), _mm_andnot_si128(copy, mixed));
    Store128(d + 2 * i, _mm_or_si128(_mm_and_si128(keep, destination), _mm_andnot_si128(keep, chosen)));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t a = alpha[i];
    if (a == 0) continue;
    const std::uint32_t sv = Load16(s + 2 * i);
    Store16(d + 2 * i, static_cast<std::uint16_t>(a == 255 ? sv : AlphaMixWord16<L>(sv, Load16(d + 2 * i), a)));
  }
}

}  // namespace qvx::pixel
