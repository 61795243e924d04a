// SSE2 helpers of the pixel loops. Both targets compile with SSE2 (x86_64
// always, the i686 release build with -msse2); the loops keep a word-by-word
// form for the remainder of a row and for compilers without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QVX_PIXEL_SSE2 1
#else
#define QVX_PIXEL_SSE2 0
#endif

namespace qvx::pixel {

#if QVX_PIXEL_SSE2
inline __m128i Load128(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store128(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

// Copies n bytes, for sizeof(Word) <= n <= 2 sizeof(Word), as the first and
// the last word of the range, which may overlap.
template <class Word>
inline void CopyFirstAndLastWords(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
  Word first, last;
  std::memcpy(&first, s, sizeof first);
  std::memcpy(&last, s + n - sizeof last, sizeof last);
  std::memcpy(d, &first, sizeof first);
  std::memcpy(d + n - sizeof last, &last, sizeof last);
}

// Copies n bytes between ranges that do not overlap, inline: runs and short
// rows are too short to pay for a library call.
inline void CopyBytes(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
#if QVX_PIXEL_SSE2
  if (n >= 16) {
    const __m128i last = Load128(s + n - 16);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
      const __m128i a = Load128(s + i), b = Load128(s + i + 16), c = Load128(s + i + 32), e = Load128(s + i + 48);
      Store128(d + i, a);
      Store128(d + i + 16, b);
      Store128(d + i + 32, c);
      Store128(d + i + 48, e);
    }
    for (; i + 16 <= n; i += 16) Store128(d + i, Load128(s + i));
    if (i != n) Store128(d + n - 16, last);
    return;
  }
#endif
  if (n >= 8) {
    CopyFirstAndLastWords<std::uint64_t>(d, s, n);
  } else if (n >= 4) {
    CopyFirstAndLastWords<std::uint32_t>(d, s, n);
  } else if (n >= 2) {
    CopyFirstAndLastWords<std::uint16_t>(d, s, n);
  } else if (n == 1) {
    *d = *s;
  }
}

// Copies n 32-bit pixels between ranges that do not overlap; tuned for the
// short runs of transparent-run forms.
inline void CopyPixels32(std::uint8_t* d, const std::uint8_t* s, std::int32_t n) {
  const std::size_t bytes = 4 * static_cast<std::size_t>(n);
#if QVX_PIXEL_SSE2
  if (n >= 4) {
    // The last 16 bytes are stored whatever the length, overlapping what the
    // loop stored: one data-dependent branch per run instead of several.
    const __m128i last = Load128(s + bytes - 16);
    std::size_t i = 0;
    for (; i + 64 < bytes; i += 64) {
      const __m128i a = Load128(s + i), b = Load128(s + i + 16), c = Load128(s + i + 32), e = Load128(s + i + 48);
      Store128(d + i, a);
      Store128(d + i + 16, b);
      Store128(d + i + 32, c);
      Store128(d + i + 48, e);
    }
    for (; i + 16 < bytes; i += 16) Store128(d + i, Load128(s + i));
    Store128(d + bytes - 16, last);
    return;
  }
#endif
  CopyBytes(d, s, bytes);
}

}  // namespace qvx::pixel
