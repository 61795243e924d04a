// The routines of each 24-bit ink code, for the plain and the MMX set; the
// MMX set differs only in the four routines of code 1. A raw 24-bit value
// has the channel order of a 32-bit pixel without its fourth byte, so the
// pixel routines are the 32-bit ones; rows and fills move 3-byte pixels.
#pragma once

#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink32_codes.h"
#include "pixel/ink32_ops.h"
#include "pixel/ink_blit.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel::p24 {

namespace ink {

using namespace p32::ink;

// Per channel s + (((d - s) x k) >> 7) on the packed-word path.
inline std::uint32_t BlendPixelMmx(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return MmxBlend(s, d, c->scratch[0]);
}
// A transparent value of 0 sets the run to 0; any other fills it with its grey.
inline std::uint32_t MonoOfTransparent(InkContext* c) { return Mono(c->sourceTransparentValue); }

}  // namespace ink

// The mono fill computes its grey once.
struct PlainInks {
  static constexpr InkCodeTable kCodes = WithCode(p32::kChannelInkCodes<Pixels24>, 10,
                                                  {ink::SetupNone, ink::MonoPixel, &InkRowOf<Pixels24, ink::MonoPixel>,
                                                   &InkFillConstant<Pixels24, ink::MonoOfTransparent>});
};

struct MmxInks {
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks::kCodes, 1, kPixelwiseInk<Pixels24, ink::SetupBlendMmx, ink::BlendPixelMmx, false>);
};

// How the shared op-4 blit treats 24-bit pixels.
struct InkBlits {
  using Pixels = Pixels24;
  static constexpr std::int32_t kFormat = kFormat24;
  using PlainCodes = PlainInks;
  using MmxCodes = MmxInks;
  using AlphaMix = ChannelInkAlphaMix;
};

}  // namespace qvx::pixel::p24
