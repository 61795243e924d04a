// 8-bit set pixel, alpha blend, index replacement and remapping.
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"
#include "pixel/palette_rows.h"
#include "pixel/pixel_rect.h"
#include "pixel/pixel_rows.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel::p8 {

namespace {

// Sets, blends, replaces and remaps palette indices in 8-bit surfaces. Colours need a palette,
// either for a nearest-index search or for the alpha blend, while replacement and remapping work
// on bare indices.
constexpr COLORREF32 kIndexFlag = 0x01000000;

}  // namespace

void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  // 0x01000005 stores index 5 without a palette search; with the bit clear, d's palette is
  // searched.
  const std::int32_t index =
      (colour & kIndexFlag) != 0 ? static_cast<std::int32_t>(colour & 0xFF) : GetNearestPaletteIndex(d->palette, colour);
  *d->PixelAddress(x, y) = static_cast<std::uint8_t>(index);
}

void AlphaBlit(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s, std::int32_t sx,
               std::int32_t sy, std::int32_t w, std::int32_t h) {
  // Both surfaces need a palette here, as each is dereferenced.
  PaletteRect(PaletteOp::kAlpha, {PixelRectOf(d, dx, dy, s, sx, sy, w, h), s->palette->entries, d->palette->entries,
                                  d->palette->colorCache, 0, 0, 0x100});
}

void ReplaceColorEntry(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t, std::uint32_t newIndex, std::uint32_t oldIndex) {
  ReplaceColorRoutine8(d, x, y, w, h, newIndex, oldIndex);
}

}  // namespace qvx::pixel::p8

namespace qvx::pixel {

void ReplaceColorRoutine8(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          std::uint32_t newIndex, std::uint32_t oldIndex) {
  // Pixels hold 0 to 255, so an old index with higher bits set would match nothing unmasked.
  const std::uint32_t old = oldIndex & 0xFF;
  // The second w is the row's byte count, equal to the width at one byte per pixel.
  ReplaceRowsOf<Pixels8>(d, x, y, w, h, w, newIndex & 0xFF, [old](std::uint32_t raw) { return raw == old; });
}

void RemapIndicesRoutine(SurfaceDescriptor* d, std::int32_t rowStep, std::int32_t w, std::int32_t h,
                         const std::uint8_t* table) {
  if (table == nullptr) return;
  std::uint8_t* row = d->pixels;
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    // Each pixel is looked up once, so a table that swaps 1 and 2 exchanges them correctly in
    // place.
    for (std::int32_t i = 0; i < w; ++i) row[i] = table[row[i]];
  }
}

}  // namespace qvx::pixel
