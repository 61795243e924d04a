// The fields of 15/16-bit words on lanes. Expansion shifts each field up by
// the bits its channel lacks and packing shifts the result down by as many,
// so mixing the expansions by (x y + z w) >> n and packing by truncation is
// the same as mixing the fields themselves: floor(floor(8v / 2^n) / 8) =
// floor(v / 2^n). The kernels therefore work on the fields.
//
// Every template here takes the lane set first (see alpha_lanes.h).
#pragma once

#include <cstdint>

#include "pixel/pixel_format.h"

namespace qvx::pixel {

// Combines the fields of two vectors of words: Weigh::Of(source field,
// destination field) gives the new field in the low bits of each lane, which
// must stay within the field's width; the fields are put back in place
// (5-5-5: bit 15 clear).
template <class Lanes, class Layout, class Weigh>
inline typename Lanes::V PerField16(typename Lanes::V s, typename Lanes::V d, const Weigh& weigh) {
  using L = Lanes;
  using V = typename L::V;
  // 5-6-5 red is the top of the word; 5-5-5 has bit 15 above it.
  const V redMask = L::Set16(0x1F);
  const V greenMask = L::Set16(static_cast<std::uint16_t>(Layout::kGreen >> 5));
  const V blueMask = L::Set16(Layout::kBlue);
  V rs = L::template ShiftRight16<Layout::kRedShift>(s);
  V rd = L::template ShiftRight16<Layout::kRedShift>(d);
  if constexpr (Layout::kRedShift != 11) {
    rs = L::And(rs, redMask);
    rd = L::And(rd, redMask);
  }
  const V r = weigh.Of(rs, rd);
  const V g = weigh.Of(L::And(L::template ShiftRight16<5>(s), greenMask), L::And(L::template ShiftRight16<5>(d), greenMask));
  const V b = weigh.Of(L::And(s, blueMask), L::And(d, blueMask));
  return L::Or(L::Or(L::template ShiftLeft16<Layout::kRedShift>(r), L::template ShiftLeft16<5>(g)), b);
}

// The blend by a destination weight k of 0..128: s + (((d - s) x k) >> 7)
// with an arithmetic shift, which is (s x (128 - k) + d x k) >> 7.
template <class Lanes>
struct BlendWeigh {
  typename Lanes::V k;
  typename Lanes::V Of(typename Lanes::V s, typename Lanes::V d) const {
    using L = Lanes;
    return L::Add16(s, L::template ShiftRightSigned16<7>(L::Mul16(L::Sub16(d, s), k)));
  }
};

// The mix by alpha a: (s x a + d x (256 - a)) >> 8, at most 255 x 256 in
// 16 bits.
template <class Lanes>
struct AlphaWeigh {
  typename Lanes::V a;
  typename Lanes::V complement;  // 256 - a
  typename Lanes::V Of(typename Lanes::V s, typename Lanes::V d) const {
    using L = Lanes;
    return L::template ShiftRight16<8>(L::Add16(L::Mul16(s, a), L::Mul16(d, complement)));
  }
};

template <class Lanes, class Layout>
inline typename Lanes::V BlendFields16(typename Lanes::V s, typename Lanes::V d, typename Lanes::V k) {
  return PerField16<Lanes, Layout>(s, d, BlendWeigh<Lanes>{k});
}

}  // namespace qvx::pixel
