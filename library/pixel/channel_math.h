// Arithmetic on colours of three 8-bit channels in bytes 0-2 of a word: a
// COLORREF (red low) or a raw 24- or 32-bit pixel (blue low). Every depth's
// colour inks and alpha blends come down to these; only the mono weights
// care which channel is in which byte.
#pragma once

#include <cstdint>

namespace qvx::pixel {

// Per channel (s x sw + d x dw) >> 7, bytes 0 and 2 in one product and byte 1
// in another; byte 3 is 0. No channel carries into another for weights that
// sum to 128.
constexpr std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t sw, std::uint32_t dw) {
  const std::uint32_t rb = (((s & 0x00FF00FF) * sw + (d & 0x00FF00FF) * dw) >> 7) & 0x00FF00FF;
  const std::uint32_t g = (((s & 0x0000FF00) * sw + (d & 0x0000FF00) * dw) >> 7) & 0x0000FF00;
  return rb | g;
}

// Weights with a defined blend: they sum to 128 and k = dw is at most 128.
// There the packed-word blend equals the plain one, and the vector loops
// compute it; other weights take the word-by-word forms.
constexpr bool BlendWeightsInRange(std::uint32_t sw, std::uint32_t dw) { return dw <= 128 && sw + dw == 128; }

// Per channel (s x a + d x (256 - a)) >> 8, the same two products; byte 3 is 0.
constexpr std::uint32_t AlphaMix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t rb = (((s & 0x00FF00FF) * a + (d & 0x00FF00FF) * (256 - a)) >> 8) & 0x00FF00FF;
  const std::uint32_t g = (((s & 0x0000FF00) * a + (d & 0x0000FF00) * (256 - a)) >> 8) & 0x0000FF00;
  return rb | g;
}

// Per channel min(s + d, 255); a carry into bit 8, 16 or 24 saturates its
// channel. Byte 3 is 0.
constexpr std::uint32_t AddSaturated(std::uint32_t s, std::uint32_t d) {
  std::uint32_t rb = (s & 0x00FF00FF) + (d & 0x00FF00FF);
  std::uint32_t g = (s & 0x0000FF00) + (d & 0x0000FF00);
  rb = (rb | (((rb & 0x01000100) >> 8) * 0xFF)) & 0x00FF00FF;
  g = (g | (((g & 0x00010000) >> 8) * 0xFF)) & 0x0000FF00;
  return rb | g;
}

// Per channel max(d - s, 0), each channel by itself. Byte 3 is 0.
constexpr std::uint32_t SubtractClamped(std::uint32_t s, std::uint32_t d) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF;
    const std::uint32_t dc = (d >> shift) & 0xFF;
    if (dc > sc) result |= (dc - sc) << shift;
  }
  return result;
}

// (2 x byte 0 + 9 x byte 1 + 5 x byte 2) >> 4. On a raw pixel that weighs
// blue 2 and red 5; the 8-bit inks apply it to a COLORREF, which weighs red 2
// and blue 5.
constexpr std::uint32_t GreyOf(std::uint32_t c) {
  return (2 * (c & 0xFF) + 9 * ((c >> 8) & 0xFF) + 5 * ((c >> 16) & 0xFF)) >> 4;
}

// The grey in all three channels; byte 3 is 0.
constexpr std::uint32_t Mono(std::uint32_t c) { return GreyOf(c) * 0x010101; }

// The blend as the packed-word path computes it, per channel: the difference
// d - s times k in a 16-bit lane (low 16 bits kept), shifted arithmetically
// by 7 (flooring), added to s and narrowed to a byte with unsigned
// saturation. For k from 0 to 128 nothing wraps or saturates and the result
// equals Blend(s, d, 128 - k, k) exactly.
constexpr std::uint32_t MmxBlendChannel(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
  const std::int32_t difference = static_cast<std::int32_t>(d) - static_cast<std::int32_t>(s);
  const auto product = static_cast<std::int16_t>(static_cast<std::uint16_t>(difference * static_cast<std::int32_t>(k)));
  const std::int32_t v = static_cast<std::int32_t>(s) + (product >> 7);
  return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// MmxBlendChannel on bytes 0-2 with k taken as a byte; byte 3 is 0. Up to
// k = 128 that is the plain blend, computed as such.
constexpr std::uint32_t MmxBlend(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
  k &= 0xFF;
  if (k <= 128) return Blend(s, d, 128 - k, k);
  return MmxBlendChannel(s & 0xFF, d & 0xFF, k) | (MmxBlendChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, k) << 8) |
         (MmxBlendChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, k) << 16);
}

static_assert(Mono(0x00FFFFFF) == 0x00FFFFFF);
static_assert(GreyOf(0x00FF0000) == 79 && GreyOf(0x0000FF00) == 143 && GreyOf(0x000000FF) == 31);
static_assert(AddSaturated(0x0000C8FF, 0x00006401) == 0x0000FFFF);
static_assert(MmxBlendChannel(255, 0, 64) == 127 && MmxBlendChannel(0, 255, 1) == 1);
static_assert(MmxBlendChannel(7, 200, 128) == 200 && MmxBlendChannel(200, 7, 0) == 200);

}  // namespace qvx::pixel
