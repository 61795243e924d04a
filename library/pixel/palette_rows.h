// Rectangles of 8-bit pixels whose colours are combined and mapped back to
// an index through the destination palette's 5-5-5 cache: the blend, add,
// subtract and mono inks and the alpha blend.
//
// PalettePixel is the contract: the pixel routines' arithmetic, one pixel
// after another. PaletteRect gives the same pixels faster on rectangles
// large enough to pay for two tables of 256 entries: each index's channels,
// already weighted, in three 16-bit fields of a 64-bit word, so that a
// pixel's channel sums take one addition and its cache key one multiply.
// Groups of eight pixels whose cache bytes are all known are stored at
// once; a group with a cache byte still 0 (a colour not known yet, or one
// whose nearest entry is 0) goes to PalettePixel in pixel order, which
// searches and fills the cache exactly as the pixel loop does. A cache byte
// that is not 0 never changes, so the other groups read what the pixel loop
// would have read. On large rectangles the inks (whose index depends on the
// two indices alone) also remember each pair's known index, from blit to
// blit (pixel/palette_pair_memo.h).
#pragma once

#include <windows.h>

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/palette_lookup.h"
#include "pixel/pixel_rect.h"

namespace qvx::pixel {

enum class PaletteOp { kBlend, kAdd, kSubtract, kMono, kAlpha };

struct PaletteRectJob {
  PixelRect rect;  // the alpha plane for kAlpha only
  const PALETTEENTRY* sourceEntries;       // colours of the source indices
  const PALETTEENTRY* destinationEntries;  // colours of the destination indices, and the search
  std::uint8_t* cache;                     // the destination palette's
  std::uint32_t sourceWeight;              // kBlend: 128 - k
  std::uint32_t destinationWeight;         // kBlend: k
  std::uint32_t key;                       // source indices equal to it are left; above 255 none is
};

// The colour to map for source colour s over destination colour d.
template <PaletteOp kOp>
inline COLORREF32 PaletteColourOf(const PaletteRectJob& j, COLORREF32 s, COLORREF32 d, std::uint32_t a) {
  if constexpr (kOp == PaletteOp::kBlend) return Blend(s, d, j.sourceWeight, j.destinationWeight);
  if constexpr (kOp == PaletteOp::kAdd) return AddSaturated(s, d);
  if constexpr (kOp == PaletteOp::kSubtract) return SubtractClamped(s, d);
  if constexpr (kOp == PaletteOp::kMono) return Mono(s);
  if constexpr (kOp == PaletteOp::kAlpha) return AlphaMix(s, d, a);
}

// Pixel i of a row: left where the source is the key; through the alpha
// plane 0 leaves it and 255 stores the source index.
template <PaletteOp kOp>
inline void PalettePixel(const PaletteRectJob& j, const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* alpha,
                         std::int32_t i) {
  const std::uint32_t si = s[i];
  if (si == j.key) return;
  std::uint32_t a = 0;
  if constexpr (kOp == PaletteOp::kAlpha) {
    a = alpha[i];
    if (a == 0) return;
    if (a == 255) {
      d[i] = static_cast<std::uint8_t>(si);
      return;
    }
  }
  const COLORREF32 dc = kOp == PaletteOp::kMono ? 0 : PaletteColor(j.destinationEntries, d[i]);
  const COLORREF32 colour = PaletteColourOf<kOp>(j, PaletteColor(j.sourceEntries, si), dc, a);
  d[i] = static_cast<std::uint8_t>(CachedNearestIndex(j.destinationEntries, j.cache, colour));
}

// Below this many pixels the tables do not pay: PalettePixel alone.
inline constexpr std::int64_t kPaletteTablePixels = 512;
// From this many pixels on, checking the kept table of the 65536 index pairs
// (or clearing one of the rectangle's own) pays for itself: the inks other
// than the alpha blend go through each pair's index.
inline constexpr std::int64_t kPalettePairPixels = 16384;

// The rectangle's pixels, each as PalettePixel gives it. kBlend needs
// weights with a defined result (BlendWeightsInRange).
void PaletteRect(PaletteOp op, const PaletteRectJob& job);

}  // namespace qvx::pixel
