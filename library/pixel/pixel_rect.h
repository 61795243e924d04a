// A blit rectangle as the loops walk it: start addresses and signed row
// steps of both surfaces and of the source's alpha plane.
#pragma once

#include <cstdint>

#include "qvx/surface_descriptor.h"

namespace qvx::pixel {

struct PixelRect {
  const std::uint8_t* source;
  std::intptr_t sourceStep;
  std::uint8_t* destination;
  std::intptr_t destinationStep;
  const std::uint8_t* alpha;  // null without an alpha plane
  std::intptr_t alphaStep;
  std::int32_t w;
  std::int32_t h;
};

inline PixelRect PixelRectOf(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                             std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  return {s->PixelAddress(sx, sy),
          s->rowStep,
          d->PixelAddress(dx, dy),
          d->rowStep,
          s->alpha != nullptr ? s->AlphaAddress(sx, sy) : nullptr,
          s->alphaRowStep,
          w,
          h};
}

}  // namespace qvx::pixel
