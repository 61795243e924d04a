// Blits from a source held in the TransparentRunForm (ops 3 to 6 of every
// compressed-source row), over the depth's storage format, in the
// signatures of the row's slots. The runs are walked and cut by
// WalkRunForm; the alpha plane is not consulted.
#pragma once

#include "pixel/ink_blit.h"
#include "pixel/pixel_format.h"
#include "pixel/run_form.h"
#include "pixel/simd.h"

namespace qvx::pixel {

// Copies a run's literals inline; a function object, so that the walk
// inlines it too.
template <class F>
struct CopyLiterals {
  void operator()(std::uint8_t* d, const std::uint8_t* literals, std::int32_t n) const {
    if constexpr (F::kBytes == 4) {
      CopyPixels32(d, literals, n);
    } else {
      CopyBytes(d, literals, static_cast<std::size_t>(F::kBytes) * static_cast<std::size_t>(n));
    }
  }
};

// Op 3: skip runs leave the destination, copy runs are copied.
template <class F>
void CompressedBlitTransparentOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                                 std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  WalkRunForm<F::kBytes>(s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, [](std::uint8_t*, std::int32_t) {},
                         CopyLiterals<F>{});
}

// Op 5: skip runs are filled with the source's raw transparent value as the
// format stores it (the 15/16-bit word: its low 16 bits; 24 bits: its three
// low bytes), so the result is the plain image.
template <class F>
void CompressedBlitOpaqueOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                            std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  const std::uint32_t transparent = s->transparentValue;
  const auto fillRun = [transparent](std::uint8_t* p, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) F::Store(p + F::kBytes * i, transparent);
  };
  WalkRunForm<F::kBytes>(s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, fillRun, CopyLiterals<F>{});
}

// Op 4: copy runs go to the ink's row routine; skip runs leave the destination.
// The inks are those of format kFormat.
template <class F, std::int32_t kFormat>
void CompressedBlitTransparentInkOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                    const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                    std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat, d, s, ink, parameter)) return;
  InkContext* context = &start.context;
  const InkRowRoutine row = start.routines.row;
  WalkRunForm<F::kBytes>(
      s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep, [](std::uint8_t*, std::int32_t) {},
      [context, row](std::uint8_t* p, const std::uint8_t* literals, std::int32_t n) { row(context, literals, p, n); });
}

// Op 6: copy runs go to the ink's row routine, skip runs to its fill routine.
template <class F, std::int32_t kFormat>
void CompressedBlitOpaqueInkOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                               qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat, d, s, ink, parameter)) return;
  InkContext* context = &start.context;
  const InkRowRoutine row = start.routines.row;
  const InkFillRoutine fill = start.routines.fill;
  WalkRunForm<F::kBytes>(
      s, sx, sy, w, h, d->PixelAddress(dx, dy), d->rowStep,
      [context, fill](std::uint8_t* p, std::int32_t n) { fill(context, p, n); },
      [context, row](std::uint8_t* p, const std::uint8_t* literals, std::int32_t n) { row(context, literals, p, n); });
}

}  // namespace qvx::pixel
