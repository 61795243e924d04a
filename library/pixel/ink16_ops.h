// Arithmetic of the 15- and 16-bit inks. The colour inks expand the words
// into 8-bit channels, compute on COLORREFs and pack the result by
// truncation; the logical inks work on whole 16-bit words and so carry the
// unused top bit of a 5-5-5 word along (invert sets it). Add and subtract
// work on the fields of the word.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "pixel/blend16.h"
#include "pixel/channel_math.h"
#include "pixel/ink.h"
#include "pixel/ink_ops.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel::p16::ink {

// Set-up and logical routines shared by both layouts.
using namespace qvx::pixel::ink;

// Code 6: the parameter's COLORREF, used with all 8 bits of its channels.
inline void SetupBlendWithColor(InkContext* c) { c->parameterColor = SetBlendWeightsAndColour(c); }

inline std::uint32_t InvertPixel(InkContext*, std::uint32_t s, std::uint32_t) { return (s ^ 0xFFFF) & 0xFFFF; }
inline std::uint32_t AndNotPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return ~s & d & 0xFFFF; }

template <class L>
struct Inks {
  // Code 12: the colour to keep, packed once.
  static void SetupBlendKeepColor(InkContext* c) {
    SetupBlendWithColor(c);
    c->parameterColor = L::Pack(c->parameterColor);
  }

  static std::uint32_t BlendPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
    return L::Pack(Blend(L::Expand(s), L::Expand(d), c->sourceWeight, c->destinationWeight));
  }
  static std::uint32_t BlendPixelMmx(InkContext* c, std::uint32_t s, std::uint32_t d) {
    return L::Pack(MmxBlend(L::Expand(s), L::Expand(d), c->scratch[0]));
  }
  static void BlendRow(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
    BlendRow16<L, false>(s, d, n, c->sourceWeight, c->destinationWeight);
  }
  static void BlendRowMmx(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
    BlendRow16<L, true>(s, d, n, c->sourceWeight, c->scratch[0] & 0xFF);
  }
  // The plain blend's fill takes the source's transparent colour as given.
  static void BlendFill(InkContext* c, std::uint8_t* d, std::int32_t n) {
    const COLORREF32 t = c->sourceTransparentColor;
    for (std::int32_t i = 0; i < n; ++i) {
      std::uint8_t* p = d + 2 * i;
      Pixels16::Store(p, L::Pack(Blend(t, L::Expand(Pixels16::Load(p)), c->sourceWeight, c->destinationWeight)));
    }
  }
  // The destination counts as background where it is the source's
  // transparent value; the parameter colour stands in for it.
  static std::uint32_t BlendOverColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
    const COLORREF32 e = d == c->sourceTransparentValue ? c->parameterColor : L::Expand(d);
    return L::Pack(Blend(L::Expand(s), e, c->sourceWeight, c->destinationWeight));
  }
  static std::uint32_t BlendKeepColorPixel(InkContext* c, std::uint32_t s, std::uint32_t d) {
    if (d == c->parameterColor) return d;
    return L::Pack(Blend(L::Expand(s), L::Expand(d), c->sourceWeight, c->destinationWeight));
  }

  // Red with blue in one sum and green in another; a field whose sum carries
  // into the bit above it becomes its maximum.
  static constexpr std::uint32_t AddPixel(InkContext*, std::uint32_t s, std::uint32_t d) {
    std::uint32_t rb = (s & (L::kRed | L::kBlue)) + (d & (L::kRed | L::kBlue));
    std::uint32_t g = (s & L::kGreen) + (d & L::kGreen);
    if (rb & (L::kBlue + 1)) rb |= L::kBlue;
    if (rb & L::kRedCarry) rb |= L::kRed;
    if (g & L::kGreenCarry) g |= L::kGreen;
    return (rb & (L::kRed | L::kBlue)) | (g & L::kGreen);
  }
  // Each field max(d - s, 0) by itself.
  static constexpr std::uint32_t SubtractPixel(InkContext*, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (const std::uint32_t field : {L::kRed, L::kGreen, L::kBlue}) {
      if ((d & field) > (s & field)) result |= (d & field) - (s & field);
    }
    return result;
  }
  // Grey (5 red + 9 green + 2 blue) >> 4 of the expanded channels.
  static constexpr std::uint32_t MonoPixel(InkContext*, std::uint32_t s, std::uint32_t) {
    return L::Pack(Mono(PixelFormOf(L::Expand(s))));
  }
  static std::uint32_t MonoOfTransparent(InkContext* c) { return MonoPixel(c, c->sourceTransparentValue, 0); }
};

static_assert(Inks<Layout565>::AddPixel(nullptr, 40 << 5 | 20 << 11 | 3, 40 << 5 | 20 << 11 | 4) ==
              (63u << 5 | 31u << 11 | 7));
static_assert(Inks<Layout555>::MonoPixel(nullptr, 0x7C00, 0) == (9u << 10 | 9u << 5 | 9));
static_assert(Inks<Layout565>::MonoPixel(nullptr, 0xF800, 0) == (9u << 11 | 19u << 5 | 9));

}  // namespace qvx::pixel::p16::ink
