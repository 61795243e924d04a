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

struct PlainInks {
  static constexpr InkCodeTable kCodes = {{
      {},
      {ink::SetupBlend, ink::BlendPixel, ink::BlendRowPlain, ink::FillOf<ink::BlendPixel, false>},
      {ink::SetupNone, ink::InvertPixel, ink::RowOf<ink::InvertWord>, ink::FillOf<ink::InvertWord, false>},
      {ink::SetupNone, ink::XorPixel, ink::RowOf<ink::XorPixel>, ink::FillOf<ink::XorPixel, true>},
      {ink::SetupNone, ink::AndPixel, ink::RowOf<ink::AndPixel>, ink::FillOf<ink::AndPixel, false>},
      {ink::SetupNone, ink::OrPixel, ink::RowOf<ink::OrPixel>, ink::FillOf<ink::OrPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendOverColorPixel, ink::RowOf<ink::BlendOverColorPixel>,
       ink::FillOf<ink::BlendOverColorPixel, false>},
      {},
      {ink::SetupNone, ink::AndNotPixel, ink::RowOf<ink::AndNotPixel>, ink::FillOf<ink::AndNotPixel, true>},
      // A transparent value of 0 passes the run over, so the fourth byte stays.
      {ink::SetupNone, ink::AddPixel, ink::RowOf<ink::AddPixel>, ink::FillOf<ink::AddPixel, true>},
      {ink::SetupNone, ink::MonoPixel, ink::RowOf<ink::MonoPixel>, ink::FillOf<ink::MonoPixel, false>},
      {ink::SetupNone, ink::SubtractPixel, ink::RowOf<ink::SubtractPixel>, ink::FillOf<ink::SubtractPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendKeepColorPixel, ink::RowOf<ink::BlendKeepColorPixel>,
       ink::FillOf<ink::BlendKeepColorPixel, false>},
  }};
};

struct MmxInks {
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks::kCodes, 1, {ink::SetupBlendMmx, ink::BlendPixelMmx, ink::BlendRowMmx, ink::BlendFillMmx});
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
  static void TransparentBlendRows(InkContext* c, bool mmx, const InkRect& r) {
    const auto row = mmx ? BlendTransparentRow<true> : BlendTransparentRow<false>;
    const std::uint8_t* src = r.source;
    std::uint8_t* dst = r.destination;
    for (std::int32_t y = 0; y < r.h; ++y, src += r.sourceStep, dst += r.destinationStep) {
      row(src, dst, r.w, c->sourceWeight, c->destinationWeight, c->sourceTransparentValue);
    }
  }
};

}  // namespace qvx::pixel::p32
