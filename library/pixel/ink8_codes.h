// The routines of each 8-bit ink code, for the plain and the MMX set; the
// MMX set differs only in the four routines of code 1. The row and fill
// routines of codes 6 and 12 write nothing.
#pragma once

#include "pixel/formats.h"
#include "pixel/ink.h"
#include "pixel/ink_blit.h"
#include "pixel/ink8_ops.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rect.h"

namespace qvx::pixel::p8 {

template <InkSetupRoutine kSetup, InkPixelRoutine kPixel, bool kPassOverZero>
inline constexpr InkCodeRoutines kInk = kPixelwiseInk<Pixels8, kSetup, kPixel, kPassOverZero>;

struct PlainInks {
  static constexpr InkCodeTable kCodes = {{
      {},
      kInk<ink::SetupBlend, ink::BlendPixel, false>,
      kInk<ink::SetupNone, ink::InvertPixel, false>,
      kInk<ink::SetupNone, ink::XorPixel, true>,
      kInk<ink::SetupNone, ink::AndPixel, false>,
      kInk<ink::SetupNone, ink::OrPixel, true>,
      {ink::SetupBlendWithColor, ink::BlendOverColorPixel, InkRowNothing, InkFillNothing},
      {},
      kInk<ink::SetupNone, ink::AndNotPixel, true>,
      kInk<ink::SetupColor, ink::AddPixel, true>,
      {ink::SetupColor, ink::MonoPixel, &InkRowOf<Pixels8, ink::MonoPixel>,
       &InkFillConstant<Pixels8, ink::MonoOfTransparent>},
      kInk<ink::SetupColor, ink::SubtractPixel, true>,
      {ink::SetupBlendWithColor, ink::BlendKeepColorPixel, InkRowNothing, InkFillNothing},
  }};
};

struct MmxInks {
  static constexpr InkCodeTable kCodes =
      WithCode(PlainInks::kCodes, 1, kInk<ink::SetupBlendMmx, ink::BlendPixelMmx, false>);
};

// Whole rectangles of the colour inks (codes 1, 9, 10, 11) on the palette
// rows, leaving source pixels equal to `key` (above 255: none); false for
// the other codes and for the packed-word blend above 128, whose formula is
// its own.
bool ColourInkRect(InkContext* c, bool mmx, std::int32_t ink, const PixelRect& r, std::uint32_t key);
// Op 6's: no source pixel is left.
inline bool OpaqueColourInkRect(InkContext* c, bool mmx, std::int32_t ink, const PixelRect& r) {
  return ColourInkRect(c, mmx, ink, r, 0x100);
}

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
  // The blend without an alpha plane: the palette rows where they apply,
  // else the pixel loop of the code's set.
  static void TransparentBlendRows(InkContext* c, bool mmx, const PixelRect& r) {
    if (ColourInkRect(c, mmx, 1, r, c->sourceTransparentValue)) return;
    (mmx ? kTransparentInkLoops<Pixels8, AlphaMix, MmxInks> : kTransparentInkLoops<Pixels8, AlphaMix, PlainInks>)[1](c, r);
  }
};

}  // namespace qvx::pixel::p8
