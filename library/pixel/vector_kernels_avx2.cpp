// The kernels on AVX2's 32-byte lanes, chosen at attach when the processor
// has AVX2. The 24-bit alpha blend keeps 16-byte lanes and spreads its
// alphas with a byte shuffle instead.
//
// Only the kernel templates (pixel/*_lanes.h) and this file's lane sets are
// compiled for AVX2: everything they use besides is included first, before
// the target switch, so that no inline function or template instantiation
// shared with the rest of the library is ever compiled for AVX2. The lane
// sets live in an anonymous namespace, so every kernel instantiated with
// them is this file's own.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "pixel/alpha32.h"
#include "pixel/blend16.h"
#include "pixel/channel_math.h"
#include "pixel/lanes128.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rect.h"
#include "pixel/pixel_words.h"
#include "pixel/vector_kernels.h"

#pragma GCC push_options
#pragma GCC target("avx2")

#include "pixel/kernel_table_lanes.h"

namespace qvx::pixel {

namespace {

struct Lanes256 {
  using V = __m256i;
  static constexpr std::int32_t kBytes = 32;
  static constexpr std::uint32_t kFullMask = 0xFFFFFFFF;

  static V Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }

  static V Zero() { return _mm256_setzero_si256(); }
  static V Set8(std::uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static V Set16(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static V Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static V Set64(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }

  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Select(V mask, V yes, V no) { return _mm256_blendv_epi8(no, yes, mask); }

  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }

  template <int kBits>
  static V ShiftLeft16(V v) {
    return _mm256_slli_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftRight16(V v) {
    return _mm256_srli_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftRightSigned16(V v) {
    return _mm256_srai_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftLeft32(V v) {
    return _mm256_slli_epi32(v, kBits);
  }
  template <int kBits>
  static V ShiftRight32(V v) {
    return _mm256_srli_epi32(v, kBits);
  }

  static V Equal8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  static V Equal16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  // a itself where it is at least 1, else min(b, 1).
  static V NonZeroOrFlag32(V a, V b) { return _mm256_max_epu32(a, _mm256_min_epu32(b, Set32(1))); }
  static std::uint32_t Mask8(V v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
  // Each byte takes the byte of the bits that holds its bit, then keeps
  // only that bit.
  static V ByteMaskOfBits(std::uint32_t bits) {
    const V spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)),
                                         _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                                          2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const V bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
  }

  static V UnpackLow8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V UnpackHigh8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V UnpackLow32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
  static V UnpackHigh32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
  static V PackUnsigned16(V a, V b) { return _mm256_packus_epi16(a, b); }

  // The pack works within each 16-byte half; the permutation puts a's
  // quarters before b's.
  static V Narrow32To16(V a, V b) { return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8); }

  static V Widen8To32(const std::uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static V Widen8To16(const std::uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
};

// SSE2's 16-byte lanes with the byte shuffle and byte select that AVX2
// processors have.
struct Lanes128Shuffled : Lanes128 {
  static V Select(V mask, V yes, V no) { return _mm_blendv_epi8(no, yes, mask); }
  static void SpreadAlphas24(const std::uint8_t* alpha, V spread[3]) {
    const V alphas = Load(alpha);
    spread[0] = _mm_shuffle_epi8(alphas, _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5));
    spread[1] = _mm_shuffle_epi8(alphas, _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10));
    spread[2] = _mm_shuffle_epi8(alphas, _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15));
  }
};

}  // namespace

constinit const VectorKernels kAvx2Kernels = KernelTableOf<Lanes256, Lanes128Shuffled>();

}  // namespace qvx::pixel

#pragma GCC pop_options
