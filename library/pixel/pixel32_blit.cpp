// 32-bit transparent blit (with the two alpha-plane paths) and the two
// callback blits.
#include "pixel/alpha32.h"
#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel::p32 {

namespace {

// Copies every source word that differs from `transparent` as a whole word.
void TransparentRow(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, std::uint32_t transparent) {
  std::int32_t i = 0;
  for (; i < w; ++i) {
    const std::uint32_t v = Load32(s + 4 * i);
    if (v != transparent) Store32(d + 4 * i, v);
  }
}

}  // namespace

void BlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  if (s->alpha == nullptr) {
    const std::uint32_t transparent = s->transparentValue;
    for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
      TransparentRow(src, dst, w, transparent);
    }
    return;
  }
  // With an alpha plane the transparent value is not consulted; the
  // source's MMX bit chooses between the two blends of partial alphas.
  const std::uint8_t* alpha = s->AlphaAddress(sx, sy);
  const auto blendRow = UsesMmxBlend(s) ? AlphaRowMmx : AlphaRowPlain;
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep, alpha += s->alphaRowStep) {
    blendRow(src, dst, alpha, w);
  }
}

namespace {

template <bool kSkipTransparent>
void CallbackBlit(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                  std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                  qvx::Word user) {
  const std::uint32_t transparent = s->transparentValue;
  const std::uint8_t* src = s->PixelAddress(sx, sy);
  std::uint8_t* dst = d->PixelAddress(dx, dy);
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep) {
    for (std::int32_t i = 0; i < w; ++i) {
      const std::uint32_t sv = Load32(src + 4 * i);
      if (kSkipTransparent && sv == transparent) continue;
      const COLORREF32 result = callback(ColorrefOfPixel(Load32(dst + 4 * i)), ColorrefOfPixel(sv), user);
      Store32(dst + 4 * i, PixelFormOf(result));
    }
  }
}

}  // namespace

void BlitTransparentCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                             PixelCallback callback, qvx::Word user) {
  CallbackBlit<true>(d, dx, dy, s, sx, sy, w, h, callback, user);
}

void BlitOpaqueCallback(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, PixelCallback callback,
                        qvx::Word user) {
  CallbackBlit<false>(d, dx, dy, s, sx, sy, w, h, callback, user);
}

}  // namespace qvx::pixel::p32
