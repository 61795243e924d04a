// 32-bit ink blits from a plain source: op 4 (transparent) and op 6 (opaque).
#include "pixel/blend32.h"
#include "pixel/channel_math.h"
#include "pixel/formats.h"
#include "pixel/ink32_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel32.h"

namespace qvx::pixel::p32 {

namespace {

// Through the alpha plane the ink's result is blended over the destination
// with the plain alpha blend, whichever set computed it; fourth byte 0.
struct InkAlphaMix {
  static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    return AlphaMix(result, d, a);
  }
};

// The blend without an alpha plane, four pixels at a time.
template <bool kMmx>
void TransparentBlendRect(InkContext* c, const InkRect& r) {
  const std::uint8_t* src = r.source;
  std::uint8_t* dst = r.destination;
  for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep) {
    BlendTransparentRow<kMmx>(src, dst, r.w, c->sourceWeight, c->destinationWeight, c->sourceTransparentValue);
  }
}

}  // namespace

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  if (ink == 1 && s->alpha == nullptr) {
    InkBlitStart start;
    if (!StartInkBlit(start, kFormat32, d, s, ink, parameter)) return;
    const InkRect rect = InkRectOf(d, dx, dy, s, sx, sy, w, h);
    (start.mmx ? TransparentBlendRect<true> : TransparentBlendRect<false>)(&start.context, rect);
    return;
  }
  TransparentInkBlitOf<Pixels32, InkAlphaMix, PlainInks, MmxInks>(kFormat32, d, dx, dy, s, sx, sy, w, h, ink,
                                                                   parameter);
}

void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter) {
  OpaqueInkBlitOf(kFormat32, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

}  // namespace qvx::pixel::p32
