// 32-bit set pixel.
#include "pixel/pixel32.h"

namespace qvx::pixel::p32 {

// Stores one pixel byte by byte, blue first, so COLORREF 0x00332211 is written as 33 22 11.
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  std::uint8_t* p = d->PixelAddress(x, y);
  p[0] = static_cast<std::uint8_t>(colour >> 16);
  p[1] = static_cast<std::uint8_t>(colour >> 8);
  p[2] = static_cast<std::uint8_t>(colour);
}

}  // namespace qvx::pixel::p32
