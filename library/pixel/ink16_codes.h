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

template <InkPixelRoutine kOp>
inline constexpr InkRowRoutine kRowOf = &InkRowOf<Pixels16, kOp>;
template <InkPixelRoutine kOp, bool kPassOverZero>
inline constexpr InkFillRoutine kFillOf = &InkFillOf<Pixels16, kOp, kPassOverZero>;

template <class L>
struct PlainInks {
  using I = ink::Inks<L>;
  static constexpr InkCodeTable kCodes = {{
      {},
      {ink::SetupBlend, I::BlendPixel, I::BlendRow, I::BlendFill},
      {ink::SetupNone, ink::InvertPixel, kRowOf<ink::InvertPixel>, kFillOf<ink::InvertPixel, false>},
      {ink::SetupNone, ink::XorPixel, kRowOf<ink::XorPixel>, kFillOf<ink::XorPixel, true>},
      {ink::SetupNone, ink::AndPixel, kRowOf<ink::AndPixel>, kFillOf<ink::AndPixel, false>},
      {ink::SetupNone, ink::OrPixel, kRowOf<ink::OrPixel>, kFillOf<ink::OrPixel, true>},
      {ink::SetupBlendWithColor, I::BlendOverColorPixel, kRowOf<I::BlendOverColorPixel>, InkFillNothing},
      {},
      {ink::SetupNone, ink::AndNotPixel, kRowOf<ink::AndNotPixel>, kFillOf<ink::AndNotPixel, true>},
      {ink::SetupNone, I::AddPixel, kRowOf<I::AddPixel>, kFillOf<I::AddPixel, true>},
      {ink::SetupNone, I::MonoPixel, kRowOf<I::MonoPixel>, &InkFillConstant<Pixels16, I::MonoOfTransparent>},
      {ink::SetupNone, I::SubtractPixel, kRowOf<I::SubtractPixel>, kFillOf<I::SubtractPixel, true>},
      {I::SetupBlendKeepColor, I::BlendKeepColorPixel, kRowOf<I::BlendKeepColorPixel>, InkFillNothing},
  }};
};

// The MMX fill blends with the expansion of the transparent value.
template <class L>
struct MmxInks {
  using I = ink::Inks<L>;
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks<L>::kCodes, 1,
               {ink::SetupBlendMmx, I::BlendPixelMmx, I::BlendRowMmx, kFillOf<I::BlendPixelMmx, false>});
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
  static void TransparentBlendRows(InkContext* c, bool mmx, const InkRect& r) {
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
