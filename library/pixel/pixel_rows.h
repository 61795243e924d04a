// Rectangle loops that every depth runs with its own pixel size and its own
// colour conversions: fill, mirror, colour replacement, the transparent blit
// with and without alpha plane, the callback blits and row conversion. Row
// pointers are computed once per rectangle; rows are addressed through the
// signed row step only.
#pragma once

#include <cstdint>
#include <cstring>

#include "pixel/formats.h"
#include "pixel/pixel_format.h"
#include "pixel/routine_table.h"
#include "pixel/transparent_rows.h"

namespace qvx::pixel {

// Writes the raw value into w pixels of h rows; rows advance by `rowStep`.
// The first row is written pixel by pixel and copied into the others.
template <class F>
void FillRowsOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h, std::uint32_t raw) {
  std::uint8_t* first = d->PixelAddress(x, y);
  for (std::int32_t i = 0; i < w; ++i) F::Store(first + F::kBytes * i, raw);
  const std::size_t length = static_cast<std::size_t>(F::kBytes) * static_cast<std::size_t>(w);
  std::uint8_t* row = first;
  for (std::int32_t r = 1; r < h; ++r) {
    row += rowStep;
    std::memcpy(row, first, length);
  }
}

// Exchanges pixel i with pixel w - 1 - i of each row; a middle pixel stays.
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

// Copies every source pixel whose raw value is not `transparent`.
template <class F>
void TransparentRowsOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                       std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::uint32_t transparent) {
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
    std::int32_t done = 0;
    if constexpr (F::kBytes <= 3) done = TransparentRowVector<F::kBytes>(src, dst, w, transparent);
    ForEachPixel<F>(done, w, [&](std::int32_t i, auto load) {
      const std::uint32_t v = load(src + F::kBytes * i);
      if (v != transparent) F::Store(dst + F::kBytes * i, v);
    });
  }
}

// Through the source's alpha plane: 0 leaves the destination, 255 copies the
// source pixel, other alphas store mix(source raw, destination raw, alpha).
template <class F, class Mix>
void AlphaRowsOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s, std::int32_t sx,
                 std::int32_t sy, std::int32_t w, std::int32_t h, Mix mix) {
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  const std::uint8_t* alpha = s->AlphaAddress(sx, sy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep, alpha += s->alphaRowStep) {
    ForEachPixel<F>(w, [&](std::int32_t i, auto load) {
      const std::uint32_t a = alpha[i];
      if (a == 0) return;
      const std::uint32_t sv = load(src + F::kBytes * i);
      F::Store(dst + F::kBytes * i, a == 255 ? sv : mix(sv, load(dst + F::kBytes * i), a));
    });
  }
}

// Per pixel (with kSkipTransparent, per source pixel whose raw value is not
// the source's raw transparent value): the callback gets the destination's
// and the source's colours, and its result is stored. `colours` converts:
// Destination(raw) and Source(raw) to COLORREFs, Store(COLORREF) to raw.
template <class F, bool kSkipTransparent, class Colours>
void CallbackRowsOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                    std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                    qvx::Word user, const Colours& colours) {
  const std::uint32_t transparent = s->transparentValue;
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
    ForEachPixel<F>(w, [&](std::int32_t i, auto load) {
      const std::uint32_t sv = load(src + F::kBytes * i);
      if (kSkipTransparent && sv == transparent) return;
      const COLORREF32 result =
          callback(colours.Destination(load(dst + F::kBytes * i)), colours.Source(sv), user);
      F::Store(dst + F::kBytes * i, colours.Store(result));
    });
  }
}

// Op 11 through a converter table: the converter of the destination's format
// once per row with the palette of the 8-bit side; the destination pointer
// advances by its row step minus `destinationRowBytes` after each row.
inline void ConvertRowsThrough(const PixelConverterTable& table, SurfaceDescriptor* d, std::int32_t dx,
                               std::int32_t dy, std::int32_t destinationRowBytes, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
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

}  // namespace qvx::pixel
