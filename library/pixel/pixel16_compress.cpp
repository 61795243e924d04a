// 15- and 16-bit transparent-run compression and the blits from a
// compressed source; one routine serves both layouts.
#include "pixel/compressed_blit.h"
#include "pixel/formats.h"
#include "pixel/pixel16.h"
#include "pixel/run_form_writer.h"

namespace qvx::pixel::p16 {

namespace {

// The transparent value of these depths is a packed colour that fits in 16
// bits; measuring and writing both compare the word with its low 16 bits,
// so that the written form is exactly the measured size whatever the caller
// passes.
EqualsValue TransparentWord(std::uint32_t transparentValue) { return EqualsValue{transparentValue & 0xFFFF}; }

}  // namespace

std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue) {
  return CompressedSizeOf<Pixels16>(form, pixels, w, h, rowStep, TransparentWord(transparentValue));
}

void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue) {
  CompressOf<Pixels16>(form, pixels, w, h, rowStep, TransparentWord(transparentValue));
}

void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitTransparentOf<Pixels16>(d, dx, dy, s, sx, sy, w, h);
}

// Skip runs get the low 16 bits of the transparent value.
void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitOpaqueOf<Pixels16>(d, dx, dy, s, sx, sy, w, h);
}

void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  CompressedBlitTransparentInkOf<Pixels16>(kFormat16, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter) {
  CompressedBlitOpaqueInkOf<Pixels16>(kFormat16, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

}  // namespace qvx::pixel::p16
