// 32-bit blits from a source held in the TransparentRunForm (ops 3 to 6 of
// the 32-bit compressed-source row). The alpha plane is not consulted.
#include "pixel/compressed_blit.h"
#include "pixel/formats.h"
#include "pixel/pixel32.h"

namespace qvx::pixel::p32 {

// Draws from a run-compressed source onto 32-bit pixels by instantiating the shared
// compressed-blit templates with Pixels32. The plain pair passes only the surfaces and the
// rectangle, while the ink pair adds the ink, its parameter and the format. No state is kept
// between calls.
void CompressedBlitTransparent(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                               std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitTransparentOf<Pixels32>(d, dx, dy, s, sx, sy, w, h);
}

void CompressedBlitOpaque(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                          std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  CompressedBlitOpaqueOf<Pixels32>(d, dx, dy, s, sx, sy, w, h);
}

// kFormat32 and Pixels32 state the same depth, one as an argument and one as a template parameter,
// so they have to change together.
void CompressedBlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy,
                                  const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w,
                                  std::int32_t h, std::int32_t ink, qvx::Word parameter) {
  CompressedBlitTransparentInkOf<Pixels32>(kFormat32, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

// Takes the same arguments as the transparent ink form; only the template called differs.
void CompressedBlitOpaqueInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                             qvx::Word parameter) {
  CompressedBlitOpaqueInkOf<Pixels32>(kFormat32, d, dx, dy, s, sx, sy, w, h, ink, parameter);
}

}  // namespace qvx::pixel::p32
