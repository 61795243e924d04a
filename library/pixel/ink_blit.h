// The ink blits of every depth (ops 4 and 6 of a plain source), over the
// depth's storage format and its routines, in the signatures of the row's
// slots: the ink code is checked, the set chosen by the destination's MMX
// bit, the context filled and the code's set-up routine called once; then
// the pixels go through the code's pixel routine (op 4) or row routine (op 6).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "pixel/channel_math.h"
#include "pixel/ink.h"
#include "pixel/ink_runs.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rect.h"
#include "pixel/routine_table.h"

namespace qvx::pixel {

struct InkBlitStart {
  InkContext context;
  InkCodeRoutines routines;  // of the blit's code
  bool mmx;
};

// False, with nothing set up, for a code without routines (0, 7, 13 and
// above) or a format without a set: such a blit draws nothing.
inline bool StartInkBlit(InkBlitStart& start, std::int32_t formatIndex, const SurfaceDescriptor* d,
                         const SurfaceDescriptor* s, std::int32_t ink, qvx::Word parameter) {
  if (!InkCodeHasRoutines(ink)) return false;
  start.mmx = UsesMmx(d);
  start.routines = InkRoutinesFor(formatIndex, start.mmx, ink, s->depth);
  if (start.routines.setup == nullptr) return false;
  start.context = InkContext{};
  start.context.destinationPalette = d->palette;
  start.context.parameter = parameter;
  start.context.sourceTransparentColor = s->transparentColor;
  start.context.sourceTransparentValue = s->transparentValue;
  start.routines.setup(&start.context);
  return true;
}

using InkRectLoop = void (*)(InkContext*, const PixelRect&);

// Op 4 for one code. The pixel routine is a template argument, so the loop
// calls nothing per pixel. Without an alpha plane a source pixel equal to
// the raw transparent value (as a whole 32-bit value) leaves the
// destination; through the alpha plane 0 leaves it, 255 stores the ink's
// result and other alphas store Mix::Of(context, result, destination, a).
template <class F, class Mix, InkPixelRoutine kPixel>
void TransparentInkRect(InkContext* c, const PixelRect& r) {
  constexpr std::int32_t kB = F::kBytes;
  const std::uint8_t* src = r.source;
  std::uint8_t* dst = r.destination;
  if (r.alpha == nullptr) {
    const std::uint32_t transparent = c->sourceTransparentValue;
    for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep) {
      ForEachPixel<F>(r.w, [&](std::int32_t i, auto load) {
        const std::uint32_t sv = load(src + kB * i);
        if (sv != transparent) F::Store(dst + kB * i, kPixel(c, sv, load(dst + kB * i)));
      });
    }
    return;
  }
  const std::uint8_t* alpha = r.alpha;
  for (std::int32_t row = 0; row < r.h; ++row, src += r.sourceStep, dst += r.destinationStep, alpha += r.alphaStep) {
    ForEachPixel<F>(r.w, [&](std::int32_t i, auto load) {
      const std::uint32_t a = alpha[i];
      if (a == 0) return;
      const std::uint32_t dv = load(dst + kB * i);
      const std::uint32_t result = kPixel(c, load(src + kB * i), dv);
      F::Store(dst + kB * i, a == 255 ? result : Mix::Of(c, result, dv, a));
    });
  }
}

// The op-4 loops of a code table (a type with a constexpr InkCodeTable
// kCodes), indexed by code; null where the code has no pixel routine.
template <class F, class Mix, class Codes, std::size_t kCode>
constexpr InkRectLoop TransparentInkLoopFor() {
  if constexpr (Codes::kCodes[kCode].pixel == nullptr) {
    return nullptr;
  } else {
    return &TransparentInkRect<F, Mix, Codes::kCodes[kCode].pixel>;
  }
}

template <class F, class Mix, class Codes, std::size_t... kCode>
constexpr std::array<InkRectLoop, kLastInkCode + 1> TransparentInkLoopsOf(std::index_sequence<kCode...>) {
  return {TransparentInkLoopFor<F, Mix, Codes, kCode>()...};
}

template <class F, class Mix, class Codes>
inline constexpr std::array<InkRectLoop, kLastInkCode + 1> kTransparentInkLoops =
    TransparentInkLoopsOf<F, Mix, Codes>(std::make_index_sequence<kLastInkCode + 1>{});

// Op 4 of a depth: the loop of the blit's code from the plain or MMX code
// table, as the destination's MMX bit chooses. `Inks` describes the depth:
//   Pixels                 its storage format;
//   kFormat                the format whose ink sets serve it;
//   AlphaMix               Of(context, result, destination, alpha), the
//                          value stored for a partial alpha;
//   PlainCodes, MmxCodes   the code tables of its two sets;
//   TransparentBlendRows   optional, (context, mmx, rect): code 1 without an
//                          alpha plane, a whole row at a time.
template <class Inks>
void TransparentInkBlitOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                          qvx::Word parameter) {
  using F = typename Inks::Pixels;
  using Mix = typename Inks::AlphaMix;
  InkBlitStart start;
  if (!StartInkBlit(start, Inks::kFormat, d, s, ink, parameter)) return;
  const PixelRect rect = PixelRectOf(d, dx, dy, s, sx, sy, w, h);
  if constexpr (requires { &Inks::TransparentBlendRows; }) {
    if (ink == 1 && rect.alpha == nullptr) {
      Inks::TransparentBlendRows(&start.context, start.mmx, rect);
      return;
    }
  }
  const auto& loops = start.mmx ? kTransparentInkLoops<F, Mix, typename Inks::MmxCodes>
                                : kTransparentInkLoops<F, Mix, typename Inks::PlainCodes>;
  loops[ink](&start.context, rect);
}

// Op 6 of a depth whose inks are those of format kFormat: the code's row
// routine once per row, transparent pixels included; the alpha plane is not
// consulted. kRects, where given, may draw the whole rectangle itself (and
// then returns true) with the same pixels.
using InkRectsRoutine = bool (*)(InkContext* context, bool mmx, std::int32_t ink, const PixelRect& r);

template <std::int32_t kFormat, InkRectsRoutine kRects = nullptr>
void OpaqueInkBlitOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                     std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                     qvx::Word parameter) {
  InkBlitStart start;
  if (!StartInkBlit(start, kFormat, d, s, ink, parameter)) return;
  PixelRect r = PixelRectOf(d, dx, dy, s, sx, sy, w, h);
  r.alpha = nullptr;
  if constexpr (kRects != nullptr) {
    if (kRects(&start.context, start.mmx, ink, r)) return;
  }
  const InkRowRoutine row = start.routines.row;
  const std::uint8_t* src = r.source;
  std::uint8_t* dst = r.destination;
  for (std::int32_t y = 0; y < h; ++y, src += r.sourceStep, dst += r.destinationStep) row(&start.context, src, dst, w);
}

// Through the alpha plane the ink's result is mixed with the destination per
// channel of the raw values, whichever set computed it (24 and 32 bits;
// the fourth byte becomes 0).
struct ChannelInkAlphaMix {
  static std::uint32_t Of(InkContext*, std::uint32_t result, std::uint32_t d, std::uint32_t a) {
    return AlphaMix(result, d, a);
  }
};

}  // namespace qvx::pixel
