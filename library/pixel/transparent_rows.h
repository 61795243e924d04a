// The transparent copy of one row, sixteen bytes at a time (48 for 3-byte
// pixels). Pixels of 1, 2 and 3 bytes are merged with the destination
// without a branch on the pixels: sprite outlines cut runs too short for a
// branch to predict. 4-byte pixels are few enough per vector that stores
// whole or skipped where no pixel or every pixel is transparent pay.
#pragma once

#include <array>
#include <cstdint>

#include "pixel/simd.h"

namespace qvx::pixel {

#if QVX_PIXEL_SSE2
namespace transparent_rows_detail {

// Bit i of the index set: byte i of the word all ones.
constexpr std::array<std::uint64_t, 256> ByteMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (std::uint32_t bits = 0; bits < 256; ++bits)
    for (int i = 0; i < 8; ++i)
      if (bits & (1u << i)) masks[bits] |= std::uint64_t{0xFF} << (8 * i);
  return masks;
}
inline constexpr std::array<std::uint64_t, 256> kByteMasks = ByteMasks();

inline __m128i ByteMaskOf(std::uint32_t bits16) {
  return _mm_set_epi64x(static_cast<long long>(kByteMasks[bits16 >> 8]),
                        static_cast<long long>(kByteMasks[bits16 & 0xFF]));
}

}  // namespace transparent_rows_detail

// 3-byte pixels, sixteen (48 bytes) at a time: the bytes are compared with
// the transparent value's bytes repeated with a period of three, and a
// pixel is transparent where its three bytes all match.
inline std::int32_t TransparentRowVector24(const std::uint8_t* s, std::uint8_t* d, std::int32_t w,
                                           std::uint32_t transparent) {
  using transparent_rows_detail::ByteMaskOf;
  std::int32_t i = 0;
  if (transparent > 0xFFFFFF) return 0;
  std::uint8_t pattern[48];
  for (int k = 0; k < 48; ++k) pattern[k] = static_cast<std::uint8_t>(transparent >> (8 * (k % 3)));
  const __m128i key0 = Load128(pattern), key1 = Load128(pattern + 16), key2 = Load128(pattern + 32);
  for (; i + 16 <= w; i += 16) {
    const std::uint8_t* from = s + 3 * i;
    std::uint8_t* to = d + 3 * i;
    const __m128i a0 = Load128(from), a1 = Load128(from + 16), a2 = Load128(from + 32);
    const std::uint64_t same = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, key0))) |
                               static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, key1))) << 16 |
                               static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a2, key2))) << 32;
    const std::uint64_t pixels = same & (same >> 1) & (same >> 2) & 0x249249249249ull;  // bit 3j: pixel j
    const std::uint64_t holes = pixels | (pixels << 1) | (pixels << 2);
    const auto merge = [&](int k, __m128i source) {
      const __m128i hole = ByteMaskOf(static_cast<std::uint32_t>(holes >> (16 * k)) & 0xFFFF);
      const __m128i kept = _mm_and_si128(hole, Load128(to + 16 * k));
      Store128(to + 16 * k, _mm_or_si128(kept, _mm_andnot_si128(hole, source)));
    };
    merge(0, a0);
    merge(1, a1);
    merge(2, a2);
  }
  return i;
}

// 4-byte pixels: four words at a time, eight while none is transparent;
// stored whole where none is transparent, left where all are, merged
// otherwise. Every value fits the pixel.
inline std::int32_t TransparentRowVector32(const std::uint8_t* s, std::uint8_t* d, std::int32_t w,
                                           std::uint32_t transparent) {
  std::int32_t i = 0;
  const __m128i key = _mm_set1_epi32(static_cast<int>(transparent));
  const auto merge4 = [&](std::int32_t at, __m128i source, __m128i hole) {
    const int holes = _mm_movemask_epi8(hole);
    if (holes == 0) {
      Store128(d + 4 * at, source);
    } else if (holes != 0xFFFF) {
      const __m128i kept = _mm_and_si128(hole, Load128(d + 4 * at));
      Store128(d + 4 * at, _mm_or_si128(kept, _mm_andnot_si128(hole, source)));
    }
  };
  for (; i + 8 <= w; i += 8) {
    const __m128i a = Load128(s + 4 * i), b = Load128(s + 4 * i + 16);
    const __m128i holeA = _mm_cmpeq_epi32(a, key), holeB = _mm_cmpeq_epi32(b, key);
    if (_mm_movemask_epi8(_mm_or_si128(holeA, holeB)) == 0) {
      Store128(d + 4 * i, a);
      Store128(d + 4 * i + 16, b);
    } else {
      merge4(i, a, holeA);
      merge4(i + 4, b, holeB);
    }
  }
  for (; i + 4 <= w; i += 4) {
    const __m128i a = Load128(s + 4 * i);
    merge4(i, a, _mm_cmpeq_epi32(a, key));
  }
  return i;
}
#endif

// Returns how many pixels it did, a multiple of the vector's pixels; the
// caller does the rest. A transparent value that does not fit the pixel
// matches nothing.
template <std::int32_t kBytes>
std::int32_t TransparentRowVector(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, std::uint32_t transparent) {
#if QVX_PIXEL_SSE2
  if constexpr (kBytes == 3) {
    return TransparentRowVector24(s, d, w, transparent);
  } else if constexpr (kBytes == 4) {
    return TransparentRowVector32(s, d, w, transparent);
  } else {
    static_assert(kBytes == 1 || kBytes == 2);
    constexpr std::int32_t kPixels = 16 / kBytes;
    constexpr std::uint32_t kLimit = kBytes == 1 ? 0xFF : 0xFFFF;
    std::int32_t i = 0;
    if (transparent > kLimit) {
      for (; i + kPixels <= w; i += kPixels) Store128(d + kBytes * i, Load128(s + kBytes * i));
      return i;
    }
    const __m128i key = kBytes == 1 ? _mm_set1_epi8(static_cast<char>(transparent))
                                    : _mm_set1_epi16(static_cast<short>(transparent));
    for (; i + kPixels <= w; i += kPixels) {
      const __m128i source = Load128(s + kBytes * i);
      const __m128i hole = kBytes == 1 ? _mm_cmpeq_epi8(source, key) : _mm_cmpeq_epi16(source, key);
      const __m128i kept = _mm_and_si128(hole, Load128(d + kBytes * i));
      Store128(d + kBytes * i, _mm_or_si128(kept, _mm_andnot_si128(hole, source)));
    }
    return i;
  }
#else
  return 0;
#endif
}

}  // namespace qvx::pixel
