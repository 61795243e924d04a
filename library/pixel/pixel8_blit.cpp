// 8-bit transparent blit (with the alpha blend through the palettes), ink
// blits and callback blits.
#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink8_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/palette_lookup.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_rows.h"

namespace qvx::pixel::p8 {

namespace {

// A partial alpha mixes two colours and maps the mix to the nearest index of
// the destination's palette through its cache.
std::uint32_t MixToIndex(SharedPalette* destination, COLORREF32 s, COLORREF32 d, std::uint32_t a) {
  return CachedNearestIndex(destination->entries, destination->colorCache, AlphaMix(s, d, a));
}

// The ink's result is an index of the destination's palette, like the
// destination pixel.
struct InkAlphaMix {
  static std::uint32_t Of(InkContext* c, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    const SharedPalette* palette = c->destinationPalette;
    return MixToIndex(c->destinationPalette, PaletteColor(palette->entries, result), PaletteColor(palette->entries, d),
                      a);
  }
};

}  // namespace

void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  if (s->alpha == nullptr) {
    TransparentRowsOf<Pixels8>(d, dx, dy, s, sx, sy, w, h, s->transparentValue);
    return;
  }
  // The source index is coloured by the source's palette, the destination's
  // by its own; the mix maps into the destination's.
  const PALETTEENTRY* sourceEntries = s->palette->entries;
  const PALETTEENTRY* destinationEntries = d->palette->entries;
  SharedPalette* destinationPalette = d->palette;
  AlphaRowsOf<Pixels8>(d, dx, dy, s, sx, sy, w, h, [&](std::uint32_t sv, std::uint32_t dv, std::uint32_t a) {
    return MixToIndex(destinationPalette, PaletteColor(sourceEntries, sv), PaletteColor(destinationEntries, dv), a);
  });
}

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  TransparentInkBlitOf<Pixels8, InkAlphaMix, PlainInks, MmxInks>(kFormat8, d, dx, dy, s, sx, sy, w, h, ink,
                                                                  parameter);
}

void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter) {
  OpaqueInkBlitOf(kFormat8, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

namespace {

// Both indices are coloured by the destination's palette; the callback's
// colour goes back through the palette's own nearest-index lookup.
struct CallbackColours {
  SharedPalette* palette;
  COLORREF32 Destination(std::uint32_t index) const { return PaletteColor(palette->entries, index); }
  COLORREF32 Source(std::uint32_t index) const { return PaletteColor(palette->entries, index); }
  std::uint32_t Store(COLORREF32 colour) const { return static_cast<std::uint32_t>(GetNearestPaletteIndex(palette, colour)); }
};

}  // namespace

void BlitTransparentCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                             PixelCallback callback, qvx::Word user) {
  CallbackRowsOf<Pixels8, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours{d->palette});
}

void BlitOpaqueCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                        qvx::Word user) {
  CallbackRowsOf<Pixels8, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours{d->palette});
}

}  // namespace qvx::pixel::p8
