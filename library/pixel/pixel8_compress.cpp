// 8-bit transparent-run compression and the blits from a compressed source.
#include "pixel/compressed_blit.h"
#include "pixel/formats.h"
#include "pixel/pixel8.h"
#include "pixel/run_form_writer.h"

namespace qvx::pixel::p8 {

// Binds the shared run-form templates to one-byte pixels: two routines measure and write a
// transparent-run form from plain pixels, and four blit from a source held in that form. Measuring
// and writing build the same key test, so a size applies to a form written from identical pixels,
// dimensions, row step and key.
std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue) {
  return CompressedSizeOf<Pixels8>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue) {
  // The key is passed whole, not cut to 8 bits, while Pixels8 loads give 0 to 255: 0x105 reaches
  // the test as 0x105, not as index 5.
  CompressOf<Pixels8>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitTransparentOf<Pixels8>(d, dx, dy, s, sx, sy, w, h);
}

void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitOpaqueOf<Pixels8>(d, dx, dy, s, sx, sy, w, h);
}

void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  // Pixels8 fixes the storage size and kFormat8 separately names the format for the ink, so the
  // two must stay on the same depth.
  CompressedBlitTransparentInkOf<Pixels8>(kFormat8, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter) {
  CompressedBlitOpaqueInkOf<Pixels8>(kFormat8, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

}  // namespace qvx::pixel::p8
