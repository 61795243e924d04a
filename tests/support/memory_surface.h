// Memory surfaces for tests, made as the library's prototypes make them: a
// cBufferSurface given a depth (and, at 8 bits, the thread's palette), then
// CreateSimilar. Owned through a pointer that releases the surface.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "qvx/surface_handle.h"
#include "surfaces/memory/buffer_surface.h"

namespace qvx::test {

struct ReleaseSurface {
  void operator()(cSurfaceImplementation* surface) const {
    if (surface) surface->Release();
  }
};
using SurfacePtr = std::unique_ptr<cSurfaceImplementation, ReleaseSurface>;

// A top-down memory surface of `depth`, w x h, its pixels zeroed; null when
// the library refuses the size.
inline SurfacePtr NewMemorySurface(std::int32_t depth, std::int32_t width, std::int32_t height) {
  cBufferSurface prototype;
  prototype.SetDepthAndPalette(depth);
  SurfacePtr made(prototype.CreateSimilar(width, height));
  if (made && made->pixels) std::memset(made->pixels, 0, static_cast<std::size_t>(made->pitch) * height);
  return made;
}

// The raw value of a pixel (bytesPerPixel bytes, little-endian).
inline std::uint32_t RawPixel(const cSurfaceImplementation& surface, std::int32_t x, std::int32_t y) {
  std::uint32_t value = 0;
  std::memcpy(&value, surface.PixelAddress(x, y), surface.bytesPerPixel);
  return value;
}

inline void SetRawPixel(cSurfaceImplementation& surface, std::int32_t x, std::int32_t y, std::uint32_t value) {
  std::memcpy(surface.PixelAddress(x, y), &value, surface.bytesPerPixel);
}

// Every pixel set to a value of its own (distinct for up to 2^16 pixels at
// depths of 16 bits and more), never 0.
inline void FillWithPattern(cSurfaceImplementation& surface) {
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) SetRawPixel(surface, x, y, 0x010101u + y * 256u + x);
  }
}

// Every depth a memory surface takes.
inline constexpr std::int32_t kEveryDepth[] = {8, 15, 16, 24, 32};

inline void FillRaw(cSurfaceImplementation& surface, std::uint32_t raw) {
  for (std::int32_t y = 0; y < surface.height; ++y)
    for (std::int32_t x = 0; x < surface.width; ++x) SetRawPixel(surface, x, y, raw);
}

// The surface's raw values, row by row.
inline std::vector<std::uint32_t> AllRawPixels(const cSurfaceImplementation& surface) {
  std::vector<std::uint32_t> out;
  for (std::int32_t y = 0; y < surface.height; ++y)
    for (std::int32_t x = 0; x < surface.width; ++x) out.push_back(RawPixel(surface, x, y));
  return out;
}

// A handle that owns a new memory surface.
inline void HoldMemorySurface(cSurfaceHandle& handle, std::int32_t depth, std::int32_t width, std::int32_t height) {
  handle.SetSurfaceImplementation(NewMemorySurface(depth, width, height).release());
}

}  // namespace qvx::test
