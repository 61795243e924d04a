// The routines of each 32-bit ink code, for the plain and the MMX set; the
// MMX set differs only in the four routines of code 1.
#pragma once

#include "pixel/blend32.h"
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink32.h"
#include "pixel/ink32_ops.h"
#include "pixel/ink_blit.h"

namespace qvx::pixel::p32 {

// The codes of the depths whose raw values hold the channels in bytes 0-2
// (24 and 32 bits), pixel by pixel over storage format F; each depth
// replaces what it does otherwise.
template <class F>
inline constexpr InkCodeTable kChannelInkCodes = {{
    {},
    kPixelwiseInk<F, ink::SetupBlend, ink::BlendPixel, false>,
    kPixelwiseInk<F, ink::SetupNone, ink::InvertPixel, false>,
    kPixelwiseInk<F, ink::SetupNone, ink::XorPixel, true>,
    kPixelwiseInk<F, ink::SetupNone, ink::AndPixel, false>,
    kPixelwiseInk<F, ink::SetupNone, ink::OrPixel, true>,
    kPixelwiseInk<F, ink::SetupBlendWithColor, ink::BlendOverColorPixel, false>,
    {},
    kPixelwiseInk<F, ink::SetupNone, ink::AndNotPixel, true>,
    // A transparent value of 0 passes the run over, so the fourth byte stays.
    kPixelwiseInk<F, ink::SetupNone, ink::AddPixel, true>,
    kPixelwiseInk<F, ink::SetupNone, ink::MonoPixel, false>,
    kPixelwiseInk<F, ink::SetupNone, ink::SubtractPixel, true>,
    kPixelwiseInk<F, ink::SetupBlendWithColor, ink::BlendKeepColorPixel, false>,
}};

// The blend's row goes four pixels at a time; the row and fill forms of
// invert turn all four bytes over.
struct PlainInks {
  static constexpr InkCodeTable kCodes = WithCode(
      WithCode(kChannelInkCodes<Pixels32>, 1,
               {ink::SetupBlend, ink::BlendPixel, ink::BlendRowPlain, &InkFillOf<Pixels32, ink::BlendPixel, false>}),
      2,
      {ink::SetupNone, ink::InvertPixel, &InkRowOf<Pixels32, ink::InvertWord>,
       &InkFillOf<Pixels32, ink::InvertWord, false>});
};

struct MmxInks {
  static constexpr InkCodeTable kCodes = WithCode(
      PlainInks::kCodes, 1,
      {ink::SetupBlendMmx, ink::BlendPixelMmx, ink::BlendRowMmx, &InkFillOf<Pixels32, ink::BlendPixelMmx, false>});
};

// How the shared op-4 blit treats 32-bit pixels. Through the alpha plane
// the ink's result is blended over the destination with the plain alpha
// blend, whichever set computed it.
struct InkBlits {
  using Pixels = Pixels32;
  static constexpr std::int32_t kFormat = kFormat32;
  using PlainCodes = PlainInks;
  using MmxCodes = MmxInks;
  using AlphaMix = ChannelInkAlphaMix;
  // The blend without an alpha plane, four pixels at a time.
  static void TransparentBlendRows(InkContext* c, bool mmx, const PixelRect& r) {
    const auto row = mmx ? BlendTransparentRow<true> : BlendTransparentRow<false>;
    const std::uint8_t* src = r.source;
    std::uint8_t* dst = r.destination;
    for (std::int32_t y = 0; y < r.h; ++y, src += r.sourceStep, dst += r.destinationStep) {
      row(src, dst, r.w, c->sourceWeight, c->destinationWeight, c->sourceTransparentValue);
    }
  }
};

}  // namespace qvx::pixel::p32
