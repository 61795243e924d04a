// 15- and 16-bit transparent blit (with the alpha blend), ink blits and
// callback blits.
#include "pixel/blend16.h"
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
struct InkAlphaMix {
  // The context goes unused: the ink's result, the destination word and the alpha are enough, and
  // L says where the channels lie in both words.
  static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    return AlphaMixWord16<L>(result, d, a);
  }
};

// Copies the source through its alpha plane. The plane must exist, which BlitTransparent checks
// before calling; the source's transparent value plays no part here.
template <class L>
void AlphaRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s, std::int32_t sx,
               std::int32_t sy, std::int32_t w, std::int32_t h) {
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  // The plane is addressed with the source's coordinates, so each alpha belongs to the source
  // pixel at the same place.
  const std::uint8_t* alpha = s->AlphaAddress(sx, sy);
  // The three pointers advance by separate steps because the surfaces and the plane each have
  // their own row length. A height of 0 or less draws nothing.
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep, alpha += s->alphaRowStep) {
    AlphaRow16<L>(src, dst, alpha, w);
  }
}

// The blend without an alpha plane, eight pixels at a time.
template <class L>
void TransparentBlendRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                          qvx::Word parameter) {
  InkBlitStart start;
  // StartInkBlit must run first, since the weights and the transparent value used below come from
  // the context it fills. When it returns false the destination is left untouched. The format
  // follows L, not the descriptors.
  if (!StartInkBlit(start, L::kDepth == 16 ? kFormat16 : kFormat15, d, s, ink, parameter)) return;
  const InkContext& c = start.context;
  // The row routine is chosen once per blit, which keeps the test for the MMX variant out of the
  // row loop.
  const auto row = start.mmx ? BlendTransparentRow16<L, true> : BlendTransparentRow16<L, false>;
  // The MMX variant takes its destination weight from the low byte of the first scratch word, so a
  // scratch value of 0x00400040 would give 64; the plain variant takes the context's own weight.
  // The source weight comes from the same field for both.
  const std::uint32_t dw = start.mmx ? c.scratch[0] & 0xFF : c.destinationWeight;
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
    row(src, dst, w, c.sourceWeight, dw, c.sourceTransparentValue);
  }
}

// Gives CallbackRowsOf its conversions between words and colours. Source and destination both use
// L, so the two surfaces must share one layout.
template <class L>
struct CallbackColours {
  COLORREF32 Destination(std::uint32_t p) const { return L::Expand(p); }
  COLORREF32 Source(std::uint32_t p) const { return L::Expand(p); }
  std::uint32_t Store(COLORREF32 colour) const { return L::Pack(colour); }
};

}  // namespace

void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  // An alpha plane takes precedence: the transparent value is compared only when there is none.
  if (s->alpha == nullptr) {
    // Words are compared with the low 16 bits of the transparent value and
    // copied bit for bit, the unused top bit of 5-5-5 included.
    TransparentRowsOf<Pixels16>(d, dx, dy, s, sx, sy, w, h, s->transparentValue & 0xFFFF);
  } else if (s->depth == 16) {
    AlphaRows<Layout565>(d, dx, dy, s, sx, sy, w, h);
  } else {
    AlphaRows<Layout555>(d, dx, dy, s, sx, sy, w, h);
  }
}

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  // Ink 1 has its own row routine, but that one never reads an alpha plane, so a source with a
  // plane must take the general path below even for this ink.
  if (ink == 1 && s->alpha == nullptr) {
    if (s->depth == 16) {
      TransparentBlendRows<Layout565>(d, dx, dy, s, sx, sy, w, h, ink, parameter);
    } else {
      TransparentBlendRows<Layout555>(d, dx, dy, s, sx, sy, w, h, ink, parameter);
    }
    return;
  }
  // The format constant, the alpha mix and both ink sets must name the same layout; mixing them
  // would split the words at the wrong bits. The source's depth decides for the destination too.
  if (s->depth == 16) {
    TransparentInkBlitOf<Pixels16, InkAlphaMix<Layout565>, PlainInks<Layout565>, MmxInks<Layout565>>(
        kFormat16, d, dx, dy, s, sx, sy, w, h, ink, parameter);
  } else {
    TransparentInkBlitOf<Pixels16, InkAlphaMix<Layout555>, PlainInks<Layout555>, MmxInks<Layout555>>(
        kFormat15, d, dx, dy, s, sx, sy, w, h, ink, parameter);
  }
}

// One routine for both depths: kFormat16 is passed whatever the depth fields say, and no layout is
// chosen here.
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
  // The second template argument is true for the transparent blits and false for the opaque ones;
  // otherwise the pairs pass the same arguments.
  CallbackRowsOf<Pixels16, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout555>{});
}

void BlitTransparentCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                               PixelCallback callback, qvx::Word user) {
  CallbackRowsOf<Pixels16, true>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout565>{});
}

// Takes the same callback and user value as the transparent form, and likewise converts with 5-5-5
// on both sides.
void BlitOpaqueCallback15(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user) {
  CallbackRowsOf<Pixels16, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout555>{});
}

void BlitOpaqueCallback16(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                          qvx::Word user) {
  // Only the colour converter differs from the 15-bit form, as the pixel size is two bytes in
  // both.
  CallbackRowsOf<Pixels16, false>(d, dx, dy, s, sx, sy, w, h, callback, user, CallbackColours<Layout565>{});
}

}  // namespace qvx::pixel::p16
