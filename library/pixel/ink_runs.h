// Row and fill routines of inks, over a storage format and the ink's pixel
// routine, shared by the depths whose row form is the pixel form per pixel.
#pragma once

#include <cstdint>

#include "pixel/ink.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel {

// The row and fill routines of an ink over its pixel routine.
template <class F, InkPixelRoutine kOp>
void InkRowOf(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    F::Store(d + F::kBytes * i, kOp(c, F::Load(s + F::kBytes * i), F::Load(d + F::kBytes * i)));
  }
}

// With kPassOverZero a transparent value of 0 leaves the run as it is.
template <class F, InkPixelRoutine kOp, bool kPassOverZero>
void InkFillOf(InkContext* c, std::uint8_t* d, std::int32_t n) {
  const std::uint32_t t = c->sourceTransparentValue;
  if (kPassOverZero && t == 0) return;
  for (std::int32_t i = 0; i < n; ++i) F::Store(d + F::kBytes * i, kOp(c, t, F::Load(d + F::kBytes * i)));
}

// Fills the run with one value computed once from the transparent value.
template <class F, std::uint32_t (*kValue)(InkContext*)>
void InkFillConstant(InkContext* c, std::uint8_t* d, std::int32_t n) {
  const std::uint32_t v = kValue(c);
  for (std::int32_t i = 0; i < n; ++i) F::Store(d + F::kBytes * i, v);
}

// The routines of a code whose row and fill apply its pixel routine pixel by
// pixel.
template <class F, InkSetupRoutine kSetup, InkPixelRoutine kPixel, bool kPassOverZero>
inline constexpr InkCodeRoutines kPixelwiseInk = {kSetup, kPixel, &InkRowOf<F, kPixel>,
                                                  &InkFillOf<F, kPixel, kPassOverZero>};

// Routines of inks that write nothing: positions only advance.
inline void InkRowNothing(InkContext*, const std::uint8_t*, std::uint8_t*, std::int32_t) {}
inline void InkFillNothing(InkContext*, std::uint8_t*, std::int32_t) {}

}  // namespace qvx::pixel
