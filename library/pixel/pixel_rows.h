// Rectangle loops that every depth runs with its own pixel size and its own
// colour conversions: set and get pixel, fill, mirror, colour replacement,
// the transparent blit with and without alpha plane, the callback blits,
// row conversion and pixel fetch. Each has the signature of its slot in a
// routine row, so a row points at the instantiation itself; what differs
// between depths comes in as template arguments. Row pointers are computed
// once per rectangle; rows are addressed through the signed row step only.
#pragma once

#include <cstdint>

#include "pixel/formats.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rect.h"
#include "pixel/routine_table.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel {

// A depth's conversion of a COLORREF into its raw value, and back.
using RawOfColour = std::uint32_t (*)(COLORREF32 colour);
using ColourOfRaw = COLORREF32 (*)(std::uint32_t raw);

// For the routines that take and give the raw value itself (8-bit indices).
constexpr std::uint32_t SameValue(std::uint32_t value) { return value; }

// Op 0: stores the colour's raw value.
template <class F, RawOfColour kRawOf>
void SetPixelOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  F::Store(d->PixelAddress(x, y), kRawOf(colour));
}

// Op 1: the colour of the pixel's raw value.
template <class F, ColourOfRaw kColourOf>
std::uint32_t GetPixelOf(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return kColourOf(F::Load(d->PixelAddress(x, y)));
}

// Op 2: writes the colour's raw value into w pixels of h rows; rows advance
// by `rowStep`. Rows that follow each other without a gap are one block,
// filled at once.
template <class F, RawOfColour kRawOf>
void FillOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w, std::int32_t h,
            std::uint32_t colour) {
  const std::uint32_t raw = kRawOf(colour);
  const FillKernel fill = Kernels().fill;
  const std::size_t length = static_cast<std::size_t>(F::kBytes) * static_cast<std::size_t>(w);
  std::uint8_t* first = d->PixelAddress(x, y);
  if (static_cast<std::size_t>(rowStep < 0 ? -static_cast<std::intptr_t>(rowStep) : rowStep) == length) {
    std::uint8_t* lowest = rowStep < 0 ? first + static_cast<std::intptr_t>(h - 1) * rowStep : first;
    fill(lowest, length * static_cast<std::size_t>(h), raw, F::kBytes);
    return;
  }
  for (std::int32_t r = 0; r < h; ++r, first += rowStep) fill(first, length, raw, F::kBytes);
}

// Op 9: exchanges pixel i with pixel w - 1 - i of each row; a middle pixel stays.
template <class F>
void MirrorRowsOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                  std::int32_t h) {
  std::uint8_t* row = d->PixelAddress(x, y);
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::uint8_t* left = row;
    std::uint8_t* right = row + F::kBytes * static_cast<std::intptr_t>(w - 1);
    for (std::int32_t i = 0; i < w / 2; ++i, left += F::kBytes, right -= F::kBytes) {
      const std::uint32_t a = F::Load(left);
      F::Store(left, F::Load(right));
      F::Store(right, a);
    }
  }
}

// Stores `newRaw` into every pixel whose raw value `matches`; rows advance by
// the descriptor's row step minus `rowBytes` after the w pixels.
template <class F, class Matches>
void ReplaceRowsOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                   std::int32_t rowBytes, std::uint32_t newRaw, Matches matches) {
  const std::intptr_t rowSkip = static_cast<std::intptr_t>(d->rowStep) - rowBytes;
  std::uint8_t* p = d->PixelAddress(x, y);
  for (std::int32_t r = 0; r < h; ++r, p += F::kBytes * static_cast<std::intptr_t>(w) + rowSkip) {
    ForEachPixel<F>(w, [&](std::int32_t i, auto load) {
      if (matches(load(p + F::kBytes * i))) F::Store(p + F::kBytes * i, newRaw);
    });
  }
}

// Op 10: the new colour's raw value replaces every pixel whose raw value,
// in the bits of kCompared, is the old colour's.
template <class F, RawOfColour kRawOf, std::uint32_t kCompared = 0xFFFFFFFF>
void ReplaceColorOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  const std::uint32_t oldValue = kRawOf(oldColour);
  ReplaceRowsOf<F>(d, x, y, w, h, rowBytes, kRawOf(newColour),
                   [oldValue](std::uint32_t raw) { return (raw & kCompared) == oldValue; });
}

// Through the alpha plane with the vector kernel that kKernelFor chooses for
// the source, once per blit; the kernel walks the rows itself.
template <RectKernel (*kKernelFor)(const SurfaceDescriptor* s)>
void AlphaBlitThrough(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                      std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  kKernelFor(s)(PixelRectOf(d, dx, dy, s, sx, sy, w, h));
}

// Op 3: without an alpha plane every source pixel whose raw value differs
// from the source's transparent value (its bits in kKeyBits) is copied, by
// the transparent kernel of the pixel size (transparent_lanes.h); with one
// the transparent value is not consulted and kAlphaBlit blends.
template <class F, BlitRoutine kAlphaBlit, std::uint32_t kKeyBits = 0xFFFFFFFF>
void BlitTransparentOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                       std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  if (s->alpha == nullptr) {
    Kernels().transparent[F::kBytes - 1](PixelRectOf(d, dx, dy, s, sx, sy, w, h), s->transparentValue & kKeyBits);
    return;
  }
  kAlphaBlit(d, dx, dy, s, sx, sy, w, h);
}

// The colours a callback sees, and its result's raw value, through the
// depth's own conversions whatever the descriptors' depth fields say.
template <ColourOfRaw kColourOf, RawOfColour kRawOf>
struct CodecColours {
  explicit CodecColours(const SurfaceDescriptor*) {}
  COLORREF32 Destination(std::uint32_t raw) const { return kColourOf(raw); }
  COLORREF32 Source(std::uint32_t raw) const { return kColourOf(raw); }
  std::uint32_t Store(COLORREF32 colour) const { return kRawOf(colour); }
};

// Ops 7 and 8. Per pixel (with kSkipTransparent, per source pixel whose raw
// value is not the source's raw transparent value): the callback gets the
// destination's and the source's colours, and its result is stored.
// Colours, made from the destination, converts: Destination(raw) and
// Source(raw) to COLORREFs, Store(COLORREF) to raw.
template <class F, bool kSkipTransparent, class Colours>
void CallbackBlitOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s, std::int32_t sx,
                    std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback, qvx::Word user) {
  const Colours colours(d);
  const std::uint32_t transparent = s->transparentValue;
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
    ForEachPixel<F>(w, [&](std::int32_t i, auto load) {
      const std::uint32_t sv = load(src + F::kBytes * i);
      if (kSkipTransparent && sv == transparent) return;
      const COLORREF32 result = callback(colours.Destination(load(dst + F::kBytes * i)), colours.Source(sv), user);
      F::Store(dst + F::kBytes * i, colours.Store(result));
    });
  }
}

// Op 11 through a converter table: the converter of the destination's format
// once per row with the palette of the 8-bit side; the destination pointer
// advances by its row step minus `destinationRowBytes` after each row.
inline void ConvertRowsThrough(const PixelConverterTable& table, SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                               std::int32_t destinationRowBytes, const SurfaceDescriptor* s, std::int32_t sx,
                               std::int32_t sy, std::int32_t w, std::int32_t h) {
  if (d->formatIndex < 0 || d->formatIndex >= kFormatCount) return;
  const PixelConverterRoutine convert = table.converters[d->formatIndex];
  if (convert == nullptr) return;
  SharedPalette* palette = s->formatIndex == 0 ? s->palette : d->palette;
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  const std::intptr_t destinationAdvance =
      static_cast<std::intptr_t>(d->rowStep) - destinationRowBytes + static_cast<std::intptr_t>(w) * d->bytesPerPixel;
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += destinationAdvance) convert(src, dst, w, palette);
}

// Op 11 through the converters of source format kFormat.
template <std::int32_t kFormat>
void ConvertRowsOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t destinationRowBytes,
                   const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  ConvertRowsThrough(*PixelConverterTableOf(kFormat), d, dx, dy, destinationRowBytes, s, sx, sy, w, h);
}

// The pixel-fetch member: the raw value, and the position moved on by a pixel.
template <class F>
std::uint32_t FetchPixelOf(const std::uint8_t** position) {
  const std::uint32_t value = F::Load(*position);
  *position += F::kBytes;
  return value;
}

// The converter between equal depths: the blitter never converts there, and
// the entry exists and does nothing.
inline void ConvertNothing(const std::uint8_t*, std::uint8_t*, std::int32_t, SharedPalette*) {}

}  // namespace qvx::pixel
