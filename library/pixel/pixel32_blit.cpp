// 32-bit transparent blit (with the two alpha-plane paths) and the two
// callback blits.
#include "pixel/alpha32.h"
#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"
#include "pixel/simd.h"

namespace qvx::pixel::p32 {

namespace {

// Copies every source word that differs from `transparent` as a whole word.
void TransparentRow(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, std::uint32_t transparent) {
  // Shared by all the loops below, each going on where the last one stopped. With SSE2 a row of 15
  // is done as 8, then 4, then 3 single words; without it the last loop does the whole row.
  std::int32_t i = 0;
#if QVX_PIXEL_SSE2
  // Four words at a time, eight while none is transparent: stored whole where
  // none is transparent, left where all are, merged otherwise.
  const __m128i key = _mm_set1_epi32(static_cast<int>(transparent));
  const auto merge4 = [&](std::int32_t at, __m128i source, __m128i hole) {
    // One bit per byte, so each word gives four equal bits: a hole in the first word alone is
    // 0x000F, and four holes are 0xFFFF.
    const int holes = _mm_movemask_epi8(hole);
    if (holes == 0) {
      Store128(d + 4 * at, source);
    } else if (holes != 0xFFFF) {
      // The destination is loaded only for a mixed group. Its words survive under the holes, the
      // source's fill the rest, and the store writes the kept words back unchanged.
      const __m128i kept = _mm_and_si128(hole, Load128(d + 4 * at));
      Store128(d + 4 * at, _mm_or_si128(kept, _mm_andnot_si128(hole, source)));
    }
  };
  for (; i + 8 <= w; i += 8) {
    const __m128i a = Load128(s + 4 * i), b = Load128(s + 4 * i + 16);
    const __m128i holeA = _mm_cmpeq_epi32(a, key), holeB = _mm_cmpeq_epi32(b, key);
    // One test covers both groups, so eight opaque words are stored without reading the
    // destination.
    if (_mm_movemask_epi8(_mm_or_si128(holeA, holeB)) == 0) {
      Store128(d + 4 * i, a);
      Store128(d + 4 * i + 16, b);
    } else {
      merge4(i, a, holeA);
      merge4(i + 4, b, holeB);
    }
  }
  for (; i + 4 <= w; i += 4) {
    const __m128i a = Load128(s + 4 * i);
    merge4(i, a, _mm_cmpeq_epi32(a, key));
  }
#endif
  // Handles the words left over one at a time, so nothing past w is read or written.
  for (; i < w; ++i) {
    const std::uint32_t v = Load32(s + 4 * i);
    if (v != transparent) Store32(d + 4 * i, v);
  }
}

}  // namespace

// Finds the first addresses once and then moves by each surface's own row step. A height of zero
// or less draws nothing.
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
  // Chosen once for the whole blit, so all rows blend by the same arithmetic.
  const auto blendRow = UsesMmx(s) ? AlphaRowMmx : AlphaRowPlain;
  // The alpha plane has a row step of its own and must advance together with the pixel rows.
  for (std::int32_t r = 0; r < h; ++r, src += s->rowStep, dst += d->rowStep, alpha += s->alphaRowStep) {
    blendRow(src, dst, alpha, w);
  }
}

namespace {

// Both callback blits share this loop. The flag is a compile-time constant, so the opaque form has
// no key test left to make per pixel.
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
      // The raw words are compared, fourth byte included, so a pixel that has the key's colour but
      // another fourth byte still reaches the callback. A skipped pixel causes no call and no
      // store.
      if (kSkipTransparent && sv == transparent) continue;
      // The destination's colour goes first and the source's second; swapping them would compile
      // without complaint, as both have the same type.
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
