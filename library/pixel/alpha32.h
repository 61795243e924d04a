// The two alpha blends of 32-bit pixels. Which one a transparent blit uses is
// chosen by the source's MMX bit, and the two give different results: the
// plain blend weighs by a / 256 and clears the fourth byte, the MMX blend
// weighs by (a >> 1) / 128 and keeps the destination's fourth byte.
#pragma once

#include <cstdint>

#include "pixel/pixel_rows.h"
#include "qvx/surface_descriptor.h"

namespace qvx::pixel::p32 {

// Per channel (s x a + d x (256 - a)) >> 8, fourth byte 0; for 1 <= a <= 254.
constexpr std::uint32_t AlphaBlendPlain(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t rb = (((s & 0x00FF00FF) * a + (d & 0x00FF00FF) * (256 - a)) >> 8) & 0x00FF00FF;
  const std::uint32_t g = (((s & 0x0000FF00) * a + (d & 0x0000FF00) * (256 - a)) >> 8) & 0x0000FF00;
  return rb | g;
}

// Per colour byte d + (((s - d) x (a >> 1)) >> 7) with a flooring shift;
// the fourth byte has weight 0 and keeps the destination's.
constexpr std::uint32_t AlphaBlendMmx(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::int32_t k = static_cast<std::int32_t>(a >> 1);
  std::uint32_t result = d & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::int32_t sc = static_cast<std::int32_t>((s >> shift) & 0xFF);
    const std::int32_t dc = static_cast<std::int32_t>((d >> shift) & 0xFF);
    std::int32_t v = dc + (((sc - dc) * k) >> 7);  // >> of a negative value floors
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    result |= static_cast<std::uint32_t>(v) << shift;
  }
  return result;
}

static_assert((AlphaBlendPlain(0x00FF0000, 0, 3) >> 16) == 2);
static_assert((AlphaBlendMmx(0x00FF0000, 0, 3) >> 16) == 1);
static_assert((AlphaBlendPlain(0x00FF0000, 0, 129) >> 16) == 128);
static_assert((AlphaBlendMmx(0x00FF0000, 0, 129) >> 16) == 127);

// One row of a transparent blit through the alpha plane: alpha 0 leaves the
// destination, 255 copies the source word whole, others blend.
void AlphaRowPlain(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w);
void AlphaRowMmx(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha, std::int32_t w);

// Op 3's alpha row: the source's MMX bit chooses between the two blends.
AlphaRowRoutine AlphaRowFor(const SurfaceDescriptor* s);

}  // namespace qvx::pixel::p32
