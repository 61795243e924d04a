// Stretch and rotation of a 640x480 image: point-sampled and filtered
// stretches to twice and half the size, and the turn by 30 degrees with and
// without smoothing. Each figure is MPix/s of destination pixels and the
// ratio of those pixels' bytes per second to memcpy's bandwidth.
#include <windows.h>

#include <random>
#include <string>
#include <tuple>

#include "harness.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/buffer_surface.h"
#include "surfaces/owned_surface.h"

namespace {

using qvx::lib::OwnedSurface;

OwnedSurface NewSurface(std::int32_t depth, std::int32_t w, std::int32_t h) {
  cBufferSurface prototype;
  prototype.SetDepthAndPalette(depth);
  return OwnedSurface(prototype.CreateSimilar(w, h));
}

// Photograph-like content is not needed: the loops do the same work for any
// pixel values, but random ones keep anything from being skipped.
void Paint(cSurfaceImplementation& s, std::uint32_t seed) {
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < s.height; ++y) {
    std::uint8_t* row = s.PixelAddress(0, y);
    for (std::int32_t i = 0; i < s.width * s.bytesPerPixel; ++i) row[i] = static_cast<std::uint8_t>(random());
  }
}

template <typename Draw>
void Measure(const std::string& name, cSurfaceImplementation& dest, Draw draw) {
  const double seconds = bench::FastestSeconds([&] {
    draw();
    bench::Keep(*dest.PixelAddress(dest.width / 2, dest.height / 2));
  });
  const double pixelsPerSecond = static_cast<double>(dest.width) * dest.height / seconds;
  bench::Report(name, pixelsPerSecond / 1e6, "MPix/s",
                pixelsPerSecond * dest.bytesPerPixel / bench::References().memcpyBytesPerSecond);
}

void Stretches(std::int32_t depth, std::uint32_t flags, const std::string& kind) {
  const OwnedSurface source = NewSurface(depth, 640, 480);
  if (!source) return;
  Paint(*source, 1);
  for (const auto& [w, h, scale] : {std::tuple{1280, 960, "2x"}, std::tuple{320, 240, "0.5x"}}) {
    const OwnedSurface dest = NewSurface(depth, w, h);
    if (!dest) return;
    Measure(kind + " stretch " + scale + ", " + std::to_string(depth) + "-bit", *dest,
            [&] { source->Stretch(dest.get(), 0, 0, w, h, 0, 0, 640, 480, 0, 0, 0, flags); });
  }
}

void Rotations(std::int32_t depth) {
  const OwnedSurface source = NewSurface(depth, 640, 480);
  if (!source) return;
  Paint(*source, 2);
  RECT size{0, 0, 640, 480};
  ComputeRotatedRect(&size, nullptr, nullptr, 30.0f);
  const OwnedSurface dest = NewSurface(depth, size.right, size.bottom);
  if (!dest) return;
  for (const qvx::Bool32 smooth : {0, 1}) {
    Measure(std::string("rotate 30 degrees, ") + (smooth ? "bilinear, " : "nearest, ") + std::to_string(depth) + "-bit",
            *dest, [&] { source->Rotate(dest.get(), 30.0f, smooth, 0x00FF00FF, 1); });
  }
}

void Suite() {
  Stretches(32, 0, "nearest");
  Stretches(32, qvx::kStretchResample, "filtered");
  // 24 bits are resampled in place, without working lines.
  Stretches(24, qvx::kStretchResample, "filtered");
  Rotations(32);
}

const bench::Register kRegister("transform", Suite);

}  // namespace
