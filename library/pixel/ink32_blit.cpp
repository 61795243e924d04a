// 32-bit ink blits from a plain source: op 4 (transparent) and op 6 (opaque).
#include "pixel/alpha32.h"
#include "pixel/blend32.h"
#include "pixel/formats.h"
#include "pixel/ink32_ops.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel32.h"

namespace qvx::pixel::p32 {

namespace {

struct Rect {
  const std::uint8_t* source;
  std::intptr_t sourceStep;
  std::uint8_t* destination;
  std::intptr_t destinationStep;
  const std::uint8_t* alpha;  // null: skip the source's transparent words
  std::intptr_t alphaStep;
  std::int32_t w;
  std::int32_t h;
};

// The pixel routine is a template argument, so the loop calls nothing per pixel.
template <InkPixelRoutine kPixel>
void TransparentInkRect(InkContext* c, const Rect& r) {
  const std::uint8_t* src = r.source;
  std::uint8_t* dst = r.destination;
  if (r.alpha == nullptr) {
    const std::uint32_t transparent = c->sourceTransparentValue;
    for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep) {
      for (std::int32_t i = 0; i < r.w; ++i) {
        const std::uint32_t sv = Load32(src + 4 * i);
        if (sv != transparent) Store32(dst + 4 * i, kPixel(c, sv, Load32(dst + 4 * i)));
      }
    }
    return;
  }
  // Through the alpha plane the ink's result is blended over the destination
  // with the plain alpha blend, whichever set computed it.
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep, alpha += r.alphaStep) {
    for (std::int32_t i = 0; i < r.w; ++i) {
      const std::uint32_t a = alpha[i];
      if (a == 0) continue;
      const std::uint32_t dv = Load32(dst + 4 * i);
      const std::uint32_t result = kPixel(c, Load32(src + 4 * i), dv);
      Store32(dst + 4 * i, a == 255 ? result : AlphaBlendPlain(result, dv, a));
    }
  }
}

// The blend, without an alpha plane, four pixels at a time.
template <bool kMmx>
void TransparentBlendRect(InkContext* c, const Rect& r) {
  if (r.alpha != nullptr) {
    TransparentInkRect<kMmx ? ink::BlendPixelMmx : ink::BlendPixel>(c, r);
    return;
  }
  const std::uint8_t* src = r.source;
  std::uint8_t* dst = r.destination;
  for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep) {
    BlendTransparentRow<kMmx>(src, dst, r.w, c->sourceWeight, c->destinationWeight, c->sourceTransparentValue);
  }
}

using RectLoop = void (*)(InkContext*, const Rect&);

// The loops over the pixel routines of the plain and the MMX set, by code.
constexpr RectLoop kTransparentLoops[2][kLastInkCode + 1] = {
    {nullptr, TransparentBlendRect<false>, TransparentInkRect<ink::InvertPixel>,
     TransparentInkRect<ink::XorPixel>, TransparentInkRect<ink::AndPixel>, TransparentInkRect<ink::OrPixel>,
     TransparentInkRect<ink::BlendOverColorPixel>, nullptr, TransparentInkRect<ink::AndNotPixel>,
     TransparentInkRect<ink::AddPixel>, TransparentInkRect<ink::MonoPixel>, TransparentInkRect<ink::SubtractPixel>,
     TransparentInkRect<ink::BlendKeepColorPixel>},
    {nullptr, TransparentBlendRect<true>, TransparentInkRect<ink::InvertPixel>,
     TransparentInkRect<ink::XorPixel>, TransparentInkRect<ink::AndPixel>, TransparentInkRect<ink::OrPixel>,
     TransparentInkRect<ink::BlendOverColorPixel>, nullptr, TransparentInkRect<ink::AndNotPixel>,
     TransparentInkRect<ink::AddPixel>, TransparentInkRect<ink::MonoPixel>, TransparentInkRect<ink::SubtractPixel>,
     TransparentInkRect<ink::BlendKeepColorPixel>},
};

}  // namespace

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat32, d, s, ink, parameter)) return;
  const Rect rect{s->PixelAddress(sx, sy),
                  s->rowStep,
                  d->PixelAddress(dx, dy),
                  d->rowStep,
                  s->alpha != nullptr ? s->AlphaAddress(sx, sy) : nullptr,
                  s->alphaRowStep,
                  w,
                  h};
  kTransparentLoops[start.mmx ? 1 : 0][ink](&start.context, rect);
}

void BlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                   std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                   qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat32, d, s, ink, parameter)) return;
  const InkRowRoutine row = start.set->Row(ink);
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) row(&start.context, src, dst, w);
}

}  // namespace qvx::pixel::p32
