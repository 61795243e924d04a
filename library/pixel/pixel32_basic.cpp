// 32-bit set and get pixel, fill, mirror and colour replacement.
#include <utility>

#include "pixel/pixel32.h"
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
  const std::uint32_t value = PixelFormOf(colour);
  std::uint8_t* row = d->PixelAddress(x, y);
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    for (std::int32_t i = 0; i < w; ++i) Store32(row + 4 * i, value);
  }
}

void MirrorRows(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h) {
  std::uint8_t* row = d->PixelAddress(x, y);
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::uint8_t* left = row;
    std::uint8_t* right = row + 4 * (w - 1);
    for (std::int32_t i = 0; i < w / 2; ++i, left += 4, right -= 4) {
      const std::uint32_t a = Load32(left);
      Store32(left, Load32(right));
      Store32(right, a);
    }
  }
}

void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  const std::uint32_t oldValue = PixelFormOf(oldColour);
  const std::uint32_t newValue = PixelFormOf(newColour);
  const std::intptr_t rowSkip = static_cast<std::intptr_t>(d->rowStep) - rowBytes;
  std::uint8_t* p = d->PixelAddress(x, y);
  for (std::int32_t r = 0; r < h; ++r, p += rowSkip) {
    for (std::int32_t i = 0; i < w; ++i, p += 4) {
      // The fourth byte takes no part in the match; a replaced pixel gets 0 there.
      if ((Load32(p) & 0x00FFFFFF) == oldValue) Store32(p, newValue);
    }
  }
}

}  // namespace qvx::pixel::p32
