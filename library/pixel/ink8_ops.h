// Arithmetic of the 8-bit inks. Pixels are indices: the colour inks read the
// colours of both indices from the destination's palette, compute on
// COLORREFs and map the result back to an index through that palette's
// cache; the logical inks work on the indices themselves.
#pragma once

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/ink.h"
#include "pixel/ink_ops.h"
#include "pixel/palette_lookup.h"

namespace qvx::pixel::p8::ink {

using namespace qvx::pixel::ink;

inline COLORREF32 ColorOf(const InkContext* c, std::uint32_t index) { return PaletteColor(c->paletteEntries, index); }
inline std::uint32_t NearestOf(const InkContext* c, COLORREF32 colour) {
  return CachedNearestIndex(c->paletteEntries, c->paletteCache, colour);
}
// Codes 6 and 12 go to the palette's own lookup on a cache miss.
inline std::uint32_t NearestThroughPaletteOf(const InkContext* c, COLORREF32 colour) {
  return NearestIndexOnMiss(c->destinationPalette, c->paletteCache, colour);
}

// Set-up routines: the colour inks also take the destination's palette.
inline void SetupColor(InkContext* c) {
  c->paletteEntries = c->destinationPalette->entries;
  c->paletteCache = c->destinationPalette->colorCache;
}
inline void SetupBlend(InkContext* c) {
  SetupColor(c);
  qvx::pixel::ink::SetupBlend(c);
}
inline void SetupBlendMmx(InkContext* c) {
  SetupBlend(c);
  SetMmxBlendWeight(c);
}
// Codes 6 and 12: the parameter's COLORREF as it is.
inline void SetupBlendWithColor(InkContext* c) {
  SetupColor(c);
  c->parameterColor = SetBlendWeightsAndColour(c);
}

// Pixel routines: source index s over destination index d.
inline std::uint32_t BlendPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return NearestOf(c, Blend(ColorOf(c, s), ColorOf(c, d), c->sourceWeight, c->destinationWeight));
}
inline std::uint32_t BlendPixelMmx(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return NearestOf(c, MmxBlend(ColorOf(c, s), ColorOf(c, d), c->scratch[0]));
}
inline std::uint32_t InvertPixel(InkContext*, std::uint32_t s, std::uint32_t) { return 255 - (s & 0xFF); }
inline std::uint32_t AndNotPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return ~s & d; }
// Index 0 is the background: the parameter colour stands in for it.
inline std::uint32_t BlendOverColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  const COLORREF32 background = (d & 0xFF) == 0 ? c->parameterColor : ColorOf(c, d);
  return NearestThroughPaletteOf(c, Blend(ColorOf(c, s), background, c->sourceWeight, c->destinationWeight));
}
inline std::uint32_t AddPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return NearestOf(c, AddSaturated(ColorOf(c, s), ColorOf(c, d)));
}
// Mono weighs the COLORREF's bytes, so red 2, green 9, blue 5 here.
inline std::uint32_t MonoPixel(InkContext* c, std::uint32_t s, std::uint32_t) { return NearestOf(c, Mono(ColorOf(c, s))); }
inline std::uint32_t SubtractPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return NearestOf(c, SubtractClamped(ColorOf(c, s), ColorOf(c, d)));
}
inline std::uint32_t BlendKeepColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  const COLORREF32 destination = ColorOf(c, d);
  if (destination == c->parameterColor) return d;
  return NearestThroughPaletteOf(c, Blend(ColorOf(c, s), destination, c->sourceWeight, c->destinationWeight));
}

// The mono fill: a transparent index of 0 sets the run to index 0, any other
// fills it with the grey of its colour, mapped once.
inline std::uint32_t MonoOfTransparent(InkContext* c) {
  const std::uint32_t t = c->sourceTransparentValue;
  return t == 0 ? 0 : MonoPixel(c, t, 0);
}

}  // namespace qvx::pixel::p8::ink
