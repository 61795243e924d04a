// 15- and 16-bit transparent blit (with the alpha blend), ink blits and
// callback blits.
#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink16_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel16.h"
#include "pixel/pixel_rows.h"

namespace qvx::pixel::p16 {

namespace {

// A partial alpha mixes the expansions of both words and packs the mix.
template <class L>
std::uint32_t MixWords(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return L::Pack(AlphaMix(L::Expand(s), L::Expand(d), a));
}

template <class L>
struct InkAlphaMix {
  static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    return MixWords<L>(result, d, a);
  }
};

template <class L>
struct CallbackColours {
  COLORREF32 Destination(std::uint32_t p) const { return L::Expand(p); }
  COLORREF32 Source(std::uint32_t p) const { return L::Expand(p); }
  std::uint32_t Store(COLORREF32 colour) const { return L::Pack(colour); }
};

}  // namespace

void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  if (s->alpha == nullptr) {
    // Words are compared with the low 16 bits of the transparent value and
    // copied bit for bit, the unused top bit of 5-5-5 included.
    TransparentRowsOf<Pixels16>(d, dx, dy, s, sx, sy, w, h, s->transparentValue & 0xFFFF);
  } else if (s->depth == 16) {
    AlphaRowsOf<Pixels16>(d, dx, dy, s, sx, sy, w, h, MixWords<Layout565>);
  } else {
    AlphaRowsOf<Pixels16>(d, dx, dy, s, sx, sy, w, h, MixWords<Layout555>);
  }
}

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  if (s->depth == 16) {
    TransparentInkBlitOf<Pixels16, InkAlphaMix<Layout565>, PlainInks<Layout565>, MmxInks<Layout565>>(
        kFormat16, d, dx, dy, s, sx, sy, w, h, ink, parameter);
  } else {
    TransparentInkBlitOf<Pixels16, InkAlphaMix<Layout555>, PlainInks<Layout555>, MmxInks<Layout555>>(
        kFormat15, d, dx, dy, s, sx, sy, w, h, ink, parameter);
  }
}

void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter) {
  OpaqueInkBlitOf(kFormat16, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

// The callback blits expand and pack by their own layout, whatever the
// descriptors' depth fields say.
void BlitTransparentCallback15(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                               PixelCallback callback, qvx::Word user) {
  CallbackRowsOf<Pixels16, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout555>{});
}

void BlitTransparentCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                               PixelCallback callback, qvx::Word user) {
  CallbackRowsOf<Pixels16, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout565>{});
}

void BlitOpaqueCallback15(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user) {
  CallbackRowsOf<Pixels16, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout555>{});
}

void BlitOpaqueCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user) {
  CallbackRowsOf<Pixels16, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout565>{});
}

}  // namespace qvx::pixel::p16
