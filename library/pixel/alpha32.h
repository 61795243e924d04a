// The two alpha blends of 32-bit pixels. Which one a transparent blit uses is
// chosen by the source's MMX bit, and the two give different results: the
// plain blend weighs by a / 256 and clears the fourth byte, the MMX blend
// weighs by (a >> 1) / 128 and keeps the destination's fourth byte. Their
// channel arithmetic is that of channel_math.h.
#pragma once

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/routine_table.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel::p32 {

// Per channel (s x a + d x (256 - a)) >> 8, fourth byte 0; for 1 <= a <= 254.
constexpr std::uint32_t AlphaBlendPlain(std::uint32_t s, std::uint32_t d, std::uint32_t a) { return AlphaMix(s, d, a); }

// Per colour byte d + (((s - d) x (a >> 1)) >> 7) with a flooring shift,
// which is the packed-word blend from d towards s by k = a >> 1 (at most
// 127, so nothing wraps or saturates); the fourth byte has weight 0 and
// keeps the destination's.
constexpr std::uint32_t AlphaBlendMmx(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return MmxBlend(d, s, a >> 1) | (d & 0xFF000000);
}

static_assert((AlphaBlendPlain(0x00FF0000, 0, 3) >> 16) == 2);
static_assert((AlphaBlendMmx(0x00FF0000, 0, 3) >> 16) == 1);
static_assert((AlphaBlendPlain(0x00FF0000, 0, 129) >> 16) == 128);
static_assert((AlphaBlendMmx(0x00FF0000, 0, 129) >> 16) == 127);
static_assert(AlphaBlendMmx(0x00000000, 0x7F0000FF, 254) == 0x7F000001);

// Op 3's kernel through the alpha plane: alpha 0 leaves the destination,
// 255 copies the source word whole, others blend by the blend that the
// source's MMX bit chooses.
RectKernel AlphaKernelFor(const SurfaceDescriptor* s);

}  // namespace qvx::pixel::p32
