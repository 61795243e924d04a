// 32-bit set and get pixel, fill, mirror and colour replacement.
#include "pixel/pixel32.h"
#include "pixel/pixel_rows.h"
#include "pixel/pixel_words.h"

namespace qvx::pixel::p32 {

void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  // Only the three colour bytes: the fourth byte stays as it was.
  std::uint8_t* p = d->PixelAddress(x, y);
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

std::uint32_t GetPixel(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return ColorrefOfPixel(Load32(d->PixelAddress(x, y)));
}

void Fill(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
          std::int32_t h, std::uint32_t colour) {
  FillRowsOf<Pixels32>(d, x, y, rowStep, w, h, PixelFormOf(colour));
}

void MirrorRows(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h) {
  MirrorRowsOf<Pixels32>(d, x, y, rowStep, w, h);
}

void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  const std::uint32_t oldValue = PixelFormOf(oldColour);
  // The fourth byte takes no part in the match; a replaced pixel gets 0 there.
  ReplaceRowsOf<Pixels32>(d, x, y, w, h, rowBytes, PixelFormOf(newColour),
                          [oldValue](std::uint32_t raw) { return (raw & 0x00FFFFFF) == oldValue; });
}

}  // namespace qvx::pixel::p32
