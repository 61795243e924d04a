// The routines of each 15/16-bit ink code per layout, for the plain and the
// MMX block; the MMX block differs only in the four routines of code 1.
// Codes whose work does not depend on the layout have one routine in both
// layouts' arrays.
#pragma once

#include "pixel/blend16.h"
#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink16_ops.h"
#include "pixel/ink_blit.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel::p16 {

template <InkSetupRoutine kSetup, InkPixelRoutine kPixel, bool kPassOverZero>
inline constexpr InkCodeRoutines kInk = kPixelwiseInk<Pixels16, kSetup, kPixel, kPassOverZero>;
// Codes 6 and 12 fill nothing.
template <InkSetupRoutine kSetup, InkPixelRoutine kPixel>
inline constexpr InkCodeRoutines kInkWithoutFill = {kSetup, kPixel, &InkRowOf<Pixels16, kPixel>, InkFillNothing};

template <class L>
struct PlainInks {
  using I = ink::Inks<L>;
  static constexpr InkCodeTable kCodes = {{
      {},
      {ink::SetupBlend, I::BlendPixel, I::BlendRow, I::BlendFill},
      kInk<ink::SetupNone, ink::InvertPixel, false>,
      kInk<ink::SetupNone, ink::XorPixel, true>,
      kInk<ink::SetupNone, ink::AndPixel, false>,
      kInk<ink::SetupNone, ink::OrPixel, true>,
      kInkWithoutFill<ink::SetupBlendWithColor, I::BlendOverColorPixel>,
      {},
      kInk<ink::SetupNone, ink::AndNotPixel, true>,
      kInk<ink::SetupNone, I::AddPixel, true>,
      {ink::SetupNone, I::MonoPixel, &InkRowOf<Pixels16, I::MonoPixel>,
       &InkFillConstant<Pixels16, I::MonoOfTransparent>},
      kInk<ink::SetupNone, I::SubtractPixel, true>,
      kInkWithoutFill<I::SetupBlendKeepColor, I::BlendKeepColorPixel>,
  }};
};

// The MMX fill blends with the expansion of the transparent value.
template <class L>
struct MmxInks {
  using I = ink::Inks<L>;
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks<L>::kCodes, 1,
               {ink::SetupBlendMmx, I::BlendPixelMmx, I::BlendRowMmx, &InkFillOf<Pixels16, I::BlendPixelMmx, false>});
};

// How the shared op-4 blit treats the pixels of one layout.
template <class L>
struct InkBlits {
  using Pixels = Pixels16;
  static constexpr std::int32_t kFormat = L::kDepth == 16 ? kFormat16 : kFormat15;
  using PlainCodes = PlainInks<L>;
  using MmxCodes = MmxInks<L>;
  // A partial alpha mixes the expansions of both words and packs the mix.
  struct AlphaMix {
    static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
      return AlphaMixWord16<L>(result, d, a);
    }
  };
  // The blend without an alpha plane, eight pixels at a time.
  static void TransparentBlendRows(InkContext* c, bool mmx, const PixelRect& r) {
    const auto row = mmx ? BlendTransparentRow16<L, true> : BlendTransparentRow16<L, false>;
    const std::uint32_t dw = mmx ? c->scratch[0] & 0xFF : c->destinationWeight;
    const std::uint8_t* src = r.source;
    std::uint8_t* dst = r.destination;
    for (std::int32_t y = 0; y < r.h; ++y, src += r.sourceStep, dst += r.destinationStep) {
      row(src, dst, r.w, c->sourceWeight, dw, c->sourceTransparentValue);
    }
  }
};

}  // namespace qvx::pixel::p16
