// The members that the 15- and 16-bit rows share and that pick the layout
// by a descriptor's depth.
#include "pixel/formats.h"
#include "pixel/ink16_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel16.h"
#include "pixel/pixel_rows.h"

namespace qvx::pixel::p16 {

// Chooses between the Layout565 and Layout555 forms of shared routines from a descriptor's depth
// and passes the arguments on unchanged. The source's depth decides for the alpha kernel, the ink
// blit and the conversion, the destination's for colour replacement. ConvertRows tests for 15 and
// the others for 16, so a depth that is neither would land on Layout555 in those and on kFormat16
// in ConvertRows.
RectKernel AlphaKernelFor(const SurfaceDescriptor* s) {
  return Kernels().alpha16[s->depth == 16 ? kLayoutSlot<Layout565> : kLayoutSlot<Layout555>];
}

void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter) {
  const auto blit =
      s->depth == 16 ? TransparentInkBlitOf<InkBlits<Layout565>> : TransparentInkBlitOf<InkBlits<Layout555>>;
  blit(d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  // No source takes part, so the surface's own depth picks the packer that matches its pixels.
  const auto replace =
      d->depth == 16 ? ReplaceColorOf<Pixels16, Layout565::Pack> : ReplaceColorOf<Pixels16, Layout555::Pack>;
  replace(d, x, y, w, h, rowBytes, newColour, oldColour);
}

void ConvertRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t destinationRowBytes,
                 const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  const auto convert = s->depth == 15 ? ConvertRowsOf<kFormat15> : ConvertRowsOf<kFormat16>;
  convert(d, dx, dy, destinationRowBytes, s, sx, sy, w, h);
}

}  // namespace qvx::pixel::p16
