// The 15- and 16-bit blend ink and alpha blend, word by word, and the rows
// of the blend, which run on the vector kernels (blend16_lanes.h) wherever
// the weights have a defined result.
#pragma once

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel {

// The blend word by word: the plain formula, or the packed-word one.
template <class L, bool kMmx>
inline std::uint32_t BlendWord16(std::uint32_t s, std::uint32_t d, std::uint32_t sw, std::uint32_t dw) {
  if (kMmx) return L::Pack(MmxBlend(L::Expand(s), L::Expand(d), dw));
  return L::Pack(Blend(L::Expand(s), L::Expand(d), sw, dw));
}

// A partial alpha: (s x a + d x (256 - a)) >> 8 per channel of the
// expansions, packed.
template <class L>
inline std::uint32_t AlphaMixWord16(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return L::Pack(AlphaMix(L::Expand(s), L::Expand(d), a));
}

// Every source word over the destination row.
template <class L, bool kMmx>
void BlendRow16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw, std::uint32_t dw) {
  if (BlendWeightsInRange(sw, dw)) {
    Kernels().blend16[kLayoutSlot<L>](s, d, n, dw);
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<L, kMmx>(Load16(s + 2 * i), Load16(d + 2 * i), sw, dw)));
  }
}

// Source words equal to `transparent` (as whole values) leave the destination.
template <class L, bool kMmx>
void BlendTransparentRow16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t sw,
                           std::uint32_t dw, std::uint32_t transparent) {
  if (BlendWeightsInRange(sw, dw) && transparent <= 0xFFFF) {
    Kernels().blendKeyed16[kLayoutSlot<L>](s, d, n, dw, static_cast<std::uint16_t>(transparent));
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t v = Load16(s + 2 * i);
    if (v != transparent) Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<L, kMmx>(v, Load16(d + 2 * i), sw, dw)));
  }
}

}  // namespace qvx::pixel
