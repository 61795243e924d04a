// Raw pixel values read at a pixel size known at compile time, for the
// scans that compare every pixel of a surface with its transparent value.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "pixel/pixel_words.h"
#include "qvx/surface_descriptor.h"

namespace qvx::lib {

template <std::int32_t kBytes>
inline std::uint32_t RawPixelAt(const std::uint8_t* p) {
  std::uint32_t value = 0;
  std::memcpy(&value, p, kBytes);
  return value;
}

// Calls body(std::integral_constant<int, n>) for a pixel size of 1 to 4
// bytes; false for any other size.
template <typename Body>
bool WithPixelBytes(std::int32_t bytesPerPixel, Body body) {
  switch (bytesPerPixel) {
    case 1: body(std::integral_constant<std::int32_t, 1>{}); return true;
    case 2: body(std::integral_constant<std::int32_t, 2>{}); return true;
    case 3: body(std::integral_constant<std::int32_t, 3>{}); return true;
    case 4: body(std::integral_constant<std::int32_t, 4>{}); return true;
    default: return false;
  }
}

// The raw value of a transparent pixel as the overlap test and the masks
// see it: the transparent value, except at 24 bits, where the blue, green
// and red bytes of the transparent colour are compared.
inline std::uint32_t OverlapTransparentValue(const SurfaceDescriptor& surface) {
  return surface.bytesPerPixel == 3 ? pixel::PixelFormOf(surface.transparentColor) : surface.transparentValue;
}

// An 8-bit view of a surface's alpha plane, whose transparent value is 0.
inline SurfaceDescriptor AlphaPlaneView(const SurfaceDescriptor& surface) {
  SurfaceDescriptor view{};
  view.width = surface.width;
  view.height = surface.height;
  view.depth = 8;
  view.bytesPerPixel = 1;
  view.pixels = surface.alpha;
  view.allocation = surface.alphaAllocation;
  view.rowStep = surface.alphaRowStep;
  view.pitch = surface.alphaPitch;
  return view;
}

}  // namespace qvx::lib
