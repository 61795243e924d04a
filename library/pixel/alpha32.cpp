#include "pixel/alpha32.h"

#include "pixel/pixel_words.h"
#include "pixel/simd.h"

namespace qvx::pixel::p32 {

namespace {

#if QVX_PIXEL_SSE2
// Four pixels with alphas 1..254 (lanes of other alphas are replaced by the
// caller): the plain blend per 16-bit channel lane, (s x a + d x (256 - a))
// >> 8, which never exceeds 65280; fourth byte 0.
struct PlainBlend4 {
  static __m128i Half(__m128i s, __m128i d, __m128i a) {
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)), 8);
  }
  static __m128i Weights(__m128i a) { return a; }
  static __m128i Finish(__m128i blended) {
    return _mm_and_si128(blended, _mm_set1_epi32(0x00FFFFFF));
  }
};

// The MMX blend per 16-bit lane: d + (((s - d) x k) >> 7) with k = a >> 1
// on the colour lanes and 0 on the fourth, so the destination's fourth byte
// stays. |s - d| x k stays within 16 bits and the shift floors.
struct MmxBlend4 {
  static __m128i Half(__m128i s, __m128i d, __m128i k) {
    return _mm_add_epi16(d, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), k), 7));
  }
  static __m128i Weights(__m128i a) {
    return _mm_and_si128(_mm_srli_epi16(a, 1), _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0));
  }
  static __m128i Finish(__m128i blended) { return blended; }
};

template <typename Blend>
__m128i AlphaBlend4(__m128i s, __m128i d, std::uint32_t alphas) {
  const __m128i zero = _mm_setzero_si128();
  // Each pixel's alpha in the four 16-bit lanes of its channels.
  const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(alphas)), zero);
  const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
  const __m128i lowWeights = Blend::Weights(_mm_unpacklo_epi32(pairs, pairs));
  const __m128i highWeights = Blend::Weights(_mm_unpackhi_epi32(pairs, pairs));
  const __m128i lo = Blend::Half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), lowWeights);
  const __m128i hi = Blend::Half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), highWeights);
  const __m128i blended = Blend::Finish(_mm_packus_epi16(lo, hi));
  // Alpha 255 takes the source word whole, alpha 0 keeps the destination.
  const __m128i a32 = _mm_unpacklo_epi16(a16, zero);
  const __m128i opaque = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
  const __m128i clear = _mm_cmpeq_epi32(a32, zero);
  const __m128i chosen = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, chosen));
}
#endif

template <std::uint32_t (*Blend)(std::uint32_t, std::uint32_t, std::uint32_t), typename Blend4>
void AlphaRow(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  for (; i + 4 <= w; i += 4) {
    const std::uint32_t alphas = Load32(alpha + i);
    if (alphas == 0) continue;
    const __m128i source = Load128(s + 4 * i);
    if (alphas == 0xFFFFFFFF) {
      Store128(d + 4 * i, source);
    } else {
      Store128(d + 4 * i, AlphaBlend4<Blend4>(source, Load128(d + 4 * i), alphas));
    }
  }
#endif
  for (; i < w; ++i) {
    const std::uint32_t a = alpha[i];
    if (a == 0) continue;
    const std::uint32_t sv = Load32(s + 4 * i);
    Store32(d + 4 * i, a == 255 ? sv : Blend(sv, Load32(d + 4 * i), a));
  }
}

#if QVX_PIXEL_SSE2
using PlainVector = PlainBlend4;
using MmxVector = MmxBlend4;
#else
using PlainVector = void;
using MmxVector = void;
#endif

}  // namespace

void AlphaRowPlain(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  AlphaRow<AlphaBlendPlain, PlainVector>(s, d, alpha, w);
}

void AlphaRowMmx(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w) {
  AlphaRow<AlphaBlendMmx, MmxVector>(s, d, alpha, w);
}

AlphaRowRoutine AlphaRowFor(const SurfaceDescriptor* s) { return UsesMmx(s) ? AlphaRowMmx : AlphaRowPlain; }

}  // namespace qvx::pixel::p32
