// 24-bit transparent-run compression and the blits from a compressed
// source. A run of n pixels is 3n bytes; the count written is the byte
// length divided by 3, with the 255-then-0 continuation from 256 pixels on.
#include "pixel/compressed_blit.h"
#include "pixel/formats.h"
#include "pixel/pixel24.h"
#include "pixel/run_form_writer.h"

namespace qvx::pixel::p24 {

std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue) {
  return CompressedSizeOf<Pixels24>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue) {
  CompressOf<Pixels24>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitTransparentOf<Pixels24>(d, dx, dy, s, sx, sy, w, h);
}

// Skip runs get the three bytes of the transparent value.
void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitOpaqueOf<Pixels24>(d, dx, dy, s, sx, sy, w, h);
}

void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  CompressedBlitTransparentInkOf<Pixels24>(kFormat24, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter) {
  CompressedBlitOpaqueInkOf<Pixels24>(kFormat24, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

}  // namespace qvx::pixel::p24
