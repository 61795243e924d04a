// 24-bit transparent blit (with the alpha blend on raw values), ink blits
// and callback blits.
#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink24_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel24.h"
#include "pixel/pixel_rows.h"

namespace qvx::pixel::p24 {

namespace {

// Blits from one 24-bit surface to another by key, alpha, ink or callback, with the loops in
// shared templates. BlitTransparent chooses its rows by whether the source has an alpha plane,
// while the ink and callback blits each forward to one template. The two structs here are the
// hooks for those templates: one blends an ink's result with the destination, the other translates
// colours for the callback.
struct InkAlphaMix {
  static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    return AlphaMix(result, d, a);
  }
};

// Source and destination convert alike, because a raw 24-bit pixel holds its own colour and needs
// no palette.
struct CallbackColours {
  COLORREF32 Destination(std::uint32_t raw) const { return ColorrefOfPixel(raw); }
  COLORREF32 Source(std::uint32_t raw) const { return ColorrefOfPixel(raw); }
  std::uint32_t Store(COLORREF32 colour) const { return PixelFormOf(colour); }
};

}  // namespace

void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  // An alpha plane takes precedence: the transparent value is then not passed on, and a pixel that
  // equals it is treated by its alpha.
  if (s->alpha == nullptr) {
    TransparentRowsOf<Pixels24>(d, dx, dy, s, sx, sy, w, h, s->transparentValue);
  } else {
    // Raw values can be mixed directly, since both have their channels in the same order. Source
    // 200 over destination 100 at alpha 128 gives (25600 + 12800) >> 8 = 150.
    AlphaRowsOf<Pixels24>(d, dx, dy, s, sx, sy, w, h,
                          [](std::uint32_t sv, std::uint32_t dv, std::uint32_t a) { return AlphaMix(sv, dv, a); });
  }
}

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  TransparentInkBlitOf<Pixels24, InkAlphaMix, PlainInks, MmxInks>(kFormat24, d, dx, dy, s, sx, sy, w, h, ink,
                                                                   parameter);
}

void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter) {
  OpaqueInkBlitOf(kFormat24, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

void BlitTransparentCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                             PixelCallback callback, qvx::Word user) {
  CallbackRowsOf<Pixels24, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours{});
}

// Differs from the transparent form only in the template's bool.
void BlitOpaqueCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                        qvx::Word user) {
  CallbackRowsOf<Pixels24, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours{});
}

}  // namespace qvx::pixel::p24
