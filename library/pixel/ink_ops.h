// Ink routines whose work is the same in every depth: the set-up of the
// blend weights and the logical pixel routines, which combine raw values.
// Each depth's ink namespace takes these in with a using-directive and
// declares its own routine where its work differs.
#pragma once

#include <cstdint>

#include "pixel/ink.h"

namespace qvx::pixel::ink {

inline void SetupNone(InkContext*) {}

// k weighs the destination and 128 - k the source.
inline void SetBlendWeights(InkContext* c, std::uint32_t k) {
  c->destinationWeight = k;
  c->sourceWeight = 128 - k;
}
// Code 1: k is the parameter.
inline void SetupBlend(InkContext* c) { SetBlendWeights(c, static_cast<std::uint32_t>(c->parameter)); }
// The packed-word blend reads k from each colour byte; the fourth is 0, so
// the fourth byte is not blended.
inline void SetMmxBlendWeight(InkContext* c) { c->scratch[0] = (c->destinationWeight & 0xFF) * 0x010101; }
inline void SetupBlendMmx(InkContext* c) {
  SetupBlend(c);
  SetMmxBlendWeight(c);
}
// Codes 6 and 12: the weight is the parameter's top byte; returns the
// COLORREF below it.
inline COLORREF32 SetBlendWeightsAndColour(InkContext* c) {
  const auto parameter = static_cast<std::uint32_t>(c->parameter);
  SetBlendWeights(c, parameter >> 24);
  return parameter & 0x00FFFFFF;
}

inline std::uint32_t XorPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s ^ d; }
inline std::uint32_t AndPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s & d; }
inline std::uint32_t OrPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s | d; }

}  // namespace qvx::pixel::ink
