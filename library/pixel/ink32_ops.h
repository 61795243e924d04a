// Arithmetic of the 32-bit inks on whole pixel words (blue bits 0-7, green
// 8-15, red 16-23, fourth byte 24-31), over the shared channel arithmetic.
// The pixel routines of the 32-bit ink sets are these functions; the blit
// loops instantiate over the same functions so that no call is made per
// pixel.
#pragma once

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/ink.h"
#include "pixel/ink_ops.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel::p32::ink {

using qvx::pixel::AddSaturated;
using qvx::pixel::Blend;
using qvx::pixel::Mono;
using qvx::pixel::SubtractClamped;
using namespace qvx::pixel::ink;

// Codes 6 and 12: the parameter's colour in pixel form.
inline void SetupBlendWithColor(InkContext* c) { c->parameterColor = PixelFormOf(SetBlendWeightsAndColour(c)); }

// Pixel routines.
inline std::uint32_t BlendPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return Blend(s, d, c->sourceWeight, c->destinationWeight);
}
// The MMX blend works per byte as s + (((d - s) x k) >> 7) with the fourth
// byte weighted 0: the colour equals the plain blend's for k 0..128 and the
// fourth byte is the source's.
inline std::uint32_t BlendPixelMmx(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return Blend(s, d, c->sourceWeight, c->destinationWeight) | (s & 0xFF000000);
}
inline std::uint32_t InvertPixel(InkContext*, std::uint32_t s, std::uint32_t) { return s ^ 0x00FFFFFF; }
// The row and fill forms of invert turn all four bytes over.
inline std::uint32_t InvertWord(InkContext*, std::uint32_t s, std::uint32_t) { return s ^ 0xFFFFFFFF; }
inline std::uint32_t BlendOverColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  const std::uint32_t e = d == c->sourceTransparentValue ? c->parameterColor : d;
  return Blend(s, e, c->sourceWeight, c->destinationWeight);
}
inline std::uint32_t AndNotPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return ~s & d; }
inline std::uint32_t AddPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return AddSaturated(s, d); }
inline std::uint32_t MonoPixel(InkContext*, std::uint32_t s, std::uint32_t) { return Mono(s); }
inline std::uint32_t SubtractPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return SubtractClamped(s, d); }
inline std::uint32_t BlendKeepColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
  return d == c->parameterColor ? d : Blend(s, d, c->sourceWeight, c->destinationWeight);
}

}  // namespace qvx::pixel::p32::ink
