// The 16-byte lane set of the vector kernels: SSE2, which both targets
// compile for (x86_64 always, the i686 release build with -msse2). The
// kernels (pixel/*_lanes.h) are templates over a lane set, so the wider
// set of the second variant (vector_kernels_avx2.cpp) runs the same
// arithmetic; each operation below has the meaning its name gives it on
// every 16-byte half of a wider set.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace qvx::pixel {

namespace lanes128_detail {

// Bit i of the index set: byte i of the word all ones.
constexpr std::array<std::uint64_t, 256> ByteMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (std::uint32_t bits = 0; bits < 256; ++bits)
    for (int i = 0; i < 8; ++i)
      if (bits & (1u << i)) masks[bits] |= std::uint64_t{0xFF} << (8 * i);
  return masks;
}
inline constexpr std::array<std::uint64_t, 256> kByteMasks = ByteMasks();

}  // namespace lanes128_detail

struct Lanes128 {
  using V = __m128i;
  static constexpr std::int32_t kBytes = 16;
  // What Mask8 gives when every byte's top bit is set.
  static constexpr std::uint32_t kFullMask = 0xFFFF;

  static V Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(std::uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }

  static V Zero() { return _mm_setzero_si128(); }
  static V Set8(std::uint8_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static V Set16(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static V Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V Set64(std::uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }

  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  // ~a & b.
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  // Where a byte of `mask` is all ones, the byte of `yes`; else of `no`.
  static V Select(V mask, V yes, V no) { return Or(And(mask, yes), AndNot(mask, no)); }

  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  // The low 16 bits of each product.
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }

  template <int kBits>
  static V ShiftLeft16(V v) {
    return _mm_slli_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftRight16(V v) {
    return _mm_srli_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftRightSigned16(V v) {
    return _mm_srai_epi16(v, kBits);
  }
  template <int kBits>
  static V ShiftLeft32(V v) {
    return _mm_slli_epi32(v, kBits);
  }
  template <int kBits>
  static V ShiftRight32(V v) {
    return _mm_srli_epi32(v, kBits);
  }

  static V Equal8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V Equal16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  // Per 32-bit lane: a where it is not 0; else 1 where b is not 0, 0 where
  // it is.
  static V NonZeroOrFlag32(V a, V b) {
    const V zero = Zero();
    return Or(a, ShiftRight32<31>(AndNot(Equal32(b, zero), Equal32(a, zero))));
  }
  // The top bit of every byte, byte 0 in bit 0.
  static std::uint32_t Mask8(V v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
  // The other way: byte i all ones where bit i is set.
  static V ByteMaskOfBits(std::uint32_t bits) {
    using lanes128_detail::kByteMasks;
    return _mm_set_epi64x(static_cast<long long>(kByteMasks[(bits >> 8) & 0xFF]),
                          static_cast<long long>(kByteMasks[bits & 0xFF]));
  }

  // Interleaving within each 16-byte half, and the unsigned saturating
  // narrowing that undoes a zero-extending UnpackLow8 / UnpackHigh8 pair.
  static V UnpackLow8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHigh8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V UnpackLow32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
  static V UnpackHigh32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
  static V PackUnsigned16(V a, V b) { return _mm_packus_epi16(a, b); }

  // 32-bit lanes holding values below 65536, narrowed to 16 bits: a's lanes
  // then b's, in order.
  static V Narrow32To16(V a, V b) {
    // Signed saturation keeps a value only below 32768: sign-extend the low
    // half first, so that every value passes through unchanged.
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
  }

  // kBytes / 4 alpha bytes, one to each 32-bit lane.
  static V Widen8To32(const std::uint8_t* p) {
    std::uint32_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const V zero = Zero();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zero), zero);
  }
  // kBytes / 2 alpha bytes, one to each 16-bit lane.
  static V Widen8To16(const std::uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), Zero());
  }
  // Sixteen alpha bytes spread over the 48 bytes of sixteen 3-byte pixels:
  // byte j of the three vectors gets alpha j / 3. SSE2 has no byte shuffle,
  // so the bytes are laid out in memory first.
  static void SpreadAlphas24(const std::uint8_t* alpha, V spread[3]) {
    std::uint8_t bytes[48 + 1];
    for (int j = 0; j < 16; ++j) {
      const std::uint32_t triple = alpha[j] * 0x010101u;
      std::memcpy(bytes + 3 * j, &triple, sizeof triple);
    }
    for (int k = 0; k < 3; ++k) spread[k] = Load(bytes + 16 * k);
  }
};

}  // namespace qvx::pixel
