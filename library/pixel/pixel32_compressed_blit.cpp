// 32-bit blits from a source held in the TransparentRunForm (ops 3 to 6 of
// the 32-bit compressed-source row). The alpha plane is not consulted.
#include "pixel/formats.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel32.h"
#include "pixel/run_form.h"
#include "pixel/simd.h"

namespace qvx::pixel::p32 {

namespace {

// A lambda, so that the walk inlines it.
constexpr auto kCopyRun = [](std::uint8_t* d, const std::uint8_t* literals, std::int32_t n) {
  CopyPixels32(d, literals, n);
};

}  // namespace

void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  WalkRunForm<4>(s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, [](std::uint8_t*, std::int32_t) {},
                 kCopyRun);
}

void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  const std::uint32_t transparent = s->transparentValue;
  const auto fillRun = [transparent](std::uint8_t* p, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) Store32(p + 4 * i, transparent);
  };
  WalkRunForm<4>(s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, fillRun, kCopyRun);
}

void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat32, d, s, ink, parameter)) return;
  InkContext* context = &start.context;
  const InkRowRoutine row = start.set->Row(ink);
  WalkRunForm<4>(
      s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, [](std::uint8_t*, std::int32_t) {},
      [context, row](std::uint8_t* p, const std::uint8_t* literals, std::int32_t n) { row(context, literals, p, n); });
}

void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat32, d, s, ink, parameter)) return;
  InkContext* context = &start.context;
  const InkRowRoutine row = start.set->Row(ink);
  const InkFillRoutine fill = start.set->Fill(ink);
  WalkRunForm<4>(
      s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep,
      [context, fill](std::uint8_t* p, std::int32_t n) { fill(context, p, n); },
      [context, row](std::uint8_t* p, const std::uint8_t* literals, std::int32_t n) { row(context, literals, p, n); });
}

}  // namespace qvx::pixel::p32
