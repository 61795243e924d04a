// The routines of each 8-bit ink code, for the plain and the MMX set; the
// MMX set differs only in the four routines of code 1. The row and fill
// routines of codes 6 and 12 write nothing.
#pragma once

#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink8_ops.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel::p8 {

template <InkPixelRoutine kOp>
inline constexpr InkRowRoutine kRowOf = &InkRowOf<Pixels8, kOp>;
template <InkPixelRoutine kOp, bool kPassOverZero>
inline constexpr InkFillRoutine kFillOf = &InkFillOf<Pixels8, kOp, kPassOverZero>;

struct PlainInks {
  static constexpr InkCodeTable kCodes = {{
      {},
      {ink::SetupBlend, ink::BlendPixel, kRowOf<ink::BlendPixel>, kFillOf<ink::BlendPixel, false>},
      {ink::SetupNone, ink::InvertPixel, kRowOf<ink::InvertPixel>, kFillOf<ink::InvertPixel, false>},
      {ink::SetupNone, ink::XorPixel, kRowOf<ink::XorPixel>, kFillOf<ink::XorPixel, true>},
      {ink::SetupNone, ink::AndPixel, kRowOf<ink::AndPixel>, kFillOf<ink::AndPixel, false>},
      {ink::SetupNone, ink::OrPixel, kRowOf<ink::OrPixel>, kFillOf<ink::OrPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendOverColorPixel, InkRowNothing, InkFillNothing},
      {},
      {ink::SetupNone, ink::AndNotPixel, kRowOf<ink::AndNotPixel>, kFillOf<ink::AndNotPixel, true>},
      {ink::SetupColor, ink::AddPixel, kRowOf<ink::AddPixel>, kFillOf<ink::AddPixel, true>},
      {ink::SetupColor, ink::MonoPixel, kRowOf<ink::MonoPixel>, &InkFillConstant<Pixels8, ink::MonoOfTransparent>},
      {ink::SetupColor, ink::SubtractPixel, kRowOf<ink::SubtractPixel>, kFillOf<ink::SubtractPixel, true>},
      {ink::SetupBlendWithColor, ink::BlendKeepColorPixel, InkRowNothing, InkFillNothing},
  }};
};

struct MmxInks {
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks::kCodes, 1,
               {ink::SetupBlendMmx, ink::BlendPixelMmx, kRowOf<ink::BlendPixelMmx>, kFillOf<ink::BlendPixelMmx, false>});
};

// How the shared op-4 blit treats 8-bit pixels.
struct InkBlits {
  using Pixels = Pixels8;
  static constexpr std::int32_t kFormat = kFormat8;
  using PlainCodes = PlainInks;
  using MmxCodes = MmxInks;
  // The ink's result is an index of the destination's palette, like the
  // destination pixel.
  struct AlphaMix {
    static std::uint32_t Of(InkContext* c, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
      const PALETTEENTRY* entries = c->destinationPalette->entries;
      return MixToIndex(c->destinationPalette, PaletteColor(entries, result), PaletteColor(entries, d), a);
    }
  };
};

}  // namespace qvx::pixel::p8
