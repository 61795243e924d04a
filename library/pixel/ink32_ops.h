// Arithmetic of the 32-bit inks on whole pixel words (blue bits 0-7, green
// 8-15, red 16-23, fourth byte 24-31). The pixel routines of the 32-bit ink
// sets are these functions; the blit loops instantiate over the same
// functions so that no call is made per pixel.
#pragma once

#include <cstdint>

#include "pixel/ink.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel::p32::ink {

// Per channel (s x sw + d x dw) >> 7, red with blue in one product and green
// in another; fourth byte 0. No channel carries into another for weights
// that sum to 128.
constexpr std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t sw, std::uint32_t dw) {
  const std::uint32_t rb = (((s & 0x00FF00FF) * sw + (d & 0x00FF00FF) * dw) >> 7) & 0x00FF00FF;
  const std::uint32_t g = (((s & 0x0000FF00) * sw + (d & 0x0000FF00) * dw) >> 7) & 0x0000FF00;
  return rb | g;
}

// Per channel min(s + d, 255); a carry into bit 8, 16 or 24 saturates its
// channel. Fourth byte 0.
constexpr std::uint32_t AddSaturated(std::uint32_t s, std::uint32_t d) {
  std::uint32_t rb = (s & 0x00FF00FF) + (d & 0x00FF00FF);
  std::uint32_t g = (s & 0x0000FF00) + (d & 0x0000FF00);
  rb = (rb | (((rb & 0x01000100) >> 8) * 0xFF)) & 0x00FF00FF;
  g = (g | (((g & 0x00010000) >> 8) * 0xFF)) & 0x0000FF00;
  return rb | g;
}

// Per channel max(d - s, 0), each channel by itself. Fourth byte 0.
constexpr std::uint32_t SubtractClamped(std::uint32_t s, std::uint32_t d) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t sc = (s >> shift) & 0xFF;
    const std::uint32_t dc = (d >> shift) & 0xFF;
    if (dc > sc) result |= (dc - sc) << shift;
  }
  return result;
}

// Grey (2 blue + 9 green + 5 red) >> 4 in all three channels; fourth byte 0.
constexpr std::uint32_t Mono(std::uint32_t s) {
  const std::uint32_t grey = (2 * (s & 0xFF) + 9 * ((s >> 8) & 0xFF) + 5 * ((s >> 16) & 0xFF)) >> 4;
  return grey * 0x010101;
}

static_assert(Mono(0x00FFFFFF) == 0x00FFFFFF);
static_assert(Mono(0x00FF0000) == 79 * 0x010101u);
static_assert(Mono(0x0000FF00) == 143 * 0x010101u);
static_assert(Mono(0x000000FF) == 31 * 0x010101u);
static_assert(AddSaturated(0x0000C8FF, 0x00006401) == 0x0000FFFF);

// Set-up routines.
inline void SetupNone(InkContext*) {}
inline void SetupBlend(InkContext* c) {
  c->destinationWeight = static_cast<std::uint32_t>(c->parameter);
  c->sourceWeight = 128 - c->destinationWeight;
}
// Codes 6 and 12: weight in the parameter's top byte, colour in its low bytes.
inline void SetupBlendWithColor(InkContext* c) {
  const auto parameter = static_cast<std::uint32_t>(c->parameter);
  c->destinationWeight = parameter >> 24;
  c->sourceWeight = 128 - c->destinationWeight;
  c->parameterColor = PixelFormOf(parameter & 0x00FFFFFF);
}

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
inline std::uint32_t XorPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s ^ d; }
inline std::uint32_t AndPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s & d; }
inline std::uint32_t OrPixel(InkContext*, std::uint32_t s, std::uint32_t d) { return s | d; }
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

// Row and fill routines built over a word operation.
template <InkPixelRoutine kOp>
void RowOf(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) Store32(d + 4 * i, kOp(c, Load32(s + 4 * i), Load32(d + 4 * i)));
}

// With kPassOverZero a transparent value of 0 leaves the run as it is.
template <InkPixelRoutine kOp, bool kPassOverZero>
void FillOf(InkContext* c, std::uint8_t* d, std::int32_t n) {
  const std::uint32_t t = c->sourceTransparentValue;
  if (kPassOverZero && t == 0) return;
  for (std::int32_t i = 0; i < n; ++i) Store32(d + 4 * i, kOp(c, t, Load32(d + 4 * i)));
}

}  // namespace qvx::pixel::p32::ink
