// Rows of the 15/16-bit blend ink on lanes, for a destination weight k of
// 0..128: the word routines' results (BlendWord16), the loops doing whole
// vectors and the word routine the rest.
//
// Every template here takes the lane set first (see alpha_lanes.h).
#pragma once

#include <cstdint>

#include "pixel/blend16.h"
#include "pixel/lane_fields.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel {

template <class Lanes, class Layout>
void BlendRows16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t k) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes / 2;
  const auto weight = L::Set16(static_cast<std::uint16_t>(k));
  std::int32_t i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    L::Store(d + 2 * i, BlendFields16<L, Layout>(L::Load(s + 2 * i), L::Load(d + 2 * i), weight));
  }
  for (; i < n; ++i) {
    Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<Layout, false>(Load16(s + 2 * i), Load16(d + 2 * i), 128 - k, k)));
  }
}

// Source words equal to `key` leave the destination.
template <class Lanes, class Layout>
void BlendKeyedRows16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n, std::uint32_t k, std::uint16_t key) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes / 2;
  const auto weight = L::Set16(static_cast<std::uint16_t>(k));
  const auto keys = L::Set16(key);
  std::int32_t i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    const auto source = L::Load(s + 2 * i);
    const auto hole = L::Equal16(source, keys);
    const std::uint32_t holes = L::Mask8(hole);
    if (holes == L::kFullMask) continue;
    const auto destination = L::Load(d + 2 * i);
    const auto blended = BlendFields16<L, Layout>(source, destination, weight);
    L::Store(d + 2 * i, holes == 0 ? blended : L::Select(hole, destination, blended));
  }
  for (; i < n; ++i) {
    const std::uint32_t v = Load16(s + 2 * i);
    if (v != key) {
      Store16(d + 2 * i, static_cast<std::uint16_t>(BlendWord16<Layout, false>(v, Load16(d + 2 * i), 128 - k, k)));
    }
  }
}

}  // namespace qvx::pixel
