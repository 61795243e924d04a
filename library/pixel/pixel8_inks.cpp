// Whole rectangles of the 8-bit colour inks on the palette rows.
#include "pixel/ink8_codes.h"
#include "pixel/palette_rows.h"

namespace qvx::pixel::p8 {

bool ColourInkRect(InkContext* c, bool mmx, std::int32_t ink, const PixelRect& r, std::uint32_t key) {
  PaletteOp op = PaletteOp::kBlend;
  std::uint32_t sourceWeight = 0, destinationWeight = 0;
  switch (ink) {
    case 1:
      if (mmx) {
        // The packed-word blend with k up to 128 is the plain one.
        const std::uint32_t k = c->scratch[0] & 0xFF;
        if (k > 128) return false;
        sourceWeight = 128 - k;
        destinationWeight = k;
      } else {
        sourceWeight = c->sourceWeight;
        destinationWeight = c->destinationWeight;
      }
      break;
    case 9:
      op = PaletteOp::kAdd;
      break;
    case 10:
      op = PaletteOp::kMono;
      break;
    case 11:
      op = PaletteOp::kSubtract;
      break;
    default:
      return false;
  }
  PaletteRect(op, {r, c->paletteEntries, c->paletteEntries, c->paletteCache, sourceWeight, destinationWeight, key});
  return true;
}

}  // namespace qvx::pixel::p8
