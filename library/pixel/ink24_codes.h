// The routines of each 24-bit ink code, for the plain and the MMX set; the
// MMX set differs only in the four routines of code 1. A raw 24-bit value
// has the channel order of a 32-bit pixel without its fourth byte, so the
// pixel routines are the 32-bit ones; rows and fills move 3-byte pixels.
#pragma once

#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink32.h"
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

template <InkPixelRoutine kOp>
inline constexpr InkRowRoutine kRowOf = &InkRowOf<Pixels24, kOp>;
template <InkPixelRoutine kOp, bool kPassOverZero>
inline constexpr InkFillRoutine kFillOf = &InkFillOf<Pixels24, kOp, kPassOverZero>;

struct PlainInks {
  static constexpr InkCodeTable kCodes = {{
      {},
      {ink::SetupBlend, ink::BlendPixel, kRowOf<ink::BlendPixel>, kFillOf<ink::BlendPixel, false>},
      {ink::SetupNone, ink::InvertPixel, kRowOf<ink::InvertPixel>, kFillOf<ink::InvertPixel, false>},
      {ink::SetupNone, ink::XorPixel, kRowOf<ink::XorPixel>, kFillOf<ink::XorPixel, true>},
      {ink::SetupNone, ink::AndPixel, kRowOf<ink::AndPixel>, kFillOf<ink::AndPixel, false>},
      {ink::SetupNone, ink::OrPixel, kRowOf<ink::OrPixel>, kFillOf<ink::OrPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendOverColorPixel, kRowOf<ink::BlendOverColorPixel>,
       kFillOf<ink::BlendOverColorPixel, false>},
      {},
      {ink::SetupNone, ink::AndNotPixel, kRowOf<ink::AndNotPixel>, kFillOf<ink::AndNotPixel, true>},
      {ink::SetupNone, ink::AddPixel, kRowOf<ink::AddPixel>, kFillOf<ink::AddPixel, true>},
      {ink::SetupNone, ink::MonoPixel, kRowOf<ink::MonoPixel>, &InkFillConstant<Pixels24, ink::MonoOfTransparent>},
      {ink::SetupNone, ink::SubtractPixel, kRowOf<ink::SubtractPixel>, kFillOf<ink::SubtractPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendKeepColorPixel, kRowOf<ink::BlendKeepColorPixel>,
       kFillOf<ink::BlendKeepColorPixel, false>},
  }};
};

struct MmxInks {
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks::kCodes, 1,
               {ink::SetupBlendMmx, ink::BlendPixelMmx, kRowOf<ink::BlendPixelMmx>, kFillOf<ink::BlendPixelMmx, false>});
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
