// Conversion of 32-bit pixels into 15/16-bit words on lanes: each channel's
// top bits shifted into its field, then the rule that only the all-zero
// word packs to 0 (any other word that would is stored as 1) as a select.
// The results are PackNonZero32's word by word.
//
// Every template here takes the lane set first (see alpha_lanes.h).
#pragma once

#include <cstdint>

#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel {

template <class Lanes, class Layout>
inline typename Lanes::V PackPixels16(typename Lanes::V p) {
  using L = Lanes;
  // Red's top five bits are bits 19-23, green's top bits end at bit 15,
  // blue's top five are bits 3-7.
  const auto red = L::And(L::template ShiftRight32<19 - Layout::kRedShift>(p), L::Set32(Layout::kRed));
  const auto green = L::And(L::template ShiftRight32<Layout::kGreenLift>(p), L::Set32(Layout::kGreen));
  const auto blue = L::And(L::template ShiftRight32<3>(p), L::Set32(Layout::kBlue));
  return L::NonZeroOrFlag32(L::Or(L::Or(red, green), blue), p);
}

template <class Lanes, class Layout>
void PackNonZeroRow16(const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes / 2;  // two vectors of pixels to one of words
  std::int32_t i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    const auto first = PackPixels16<L, Layout>(L::Load(s + 4 * i));
    const auto second = PackPixels16<L, Layout>(L::Load(s + 4 * i + L::kBytes));
    L::Store(d + 2 * i, L::Narrow32To16(first, second));
  }
  for (; i < n; ++i) Store16(d + 2 * i, PackNonZero32<Layout>(Load32(s + 4 * i)));
}

}  // namespace qvx::pixel
