// A SurfaceDescriptor over the test's own memory: any depth, size and
// storage order, an optional alpha plane, and the MMX bit to choose.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel/formats.h"
#include "pixel/routine_table.h"
#include "qvx/surface_descriptor.h"

namespace qvx::pixel::testing {

enum class Storage { kTopDown, kBottomUp };

struct SurfaceOptions {
  Storage storage = Storage::kTopDown;
  bool alphaPlane = false;
  bool mmx = false;
  std::int32_t padding = 0;  // extra bytes at the end of each row
};

// The descriptor d points straight into memory_ and, when asked for, alpha_. Both vectors are
// sized once in the constructor and must not be resized while d is in use.
class TestSurface {
 public:
  TestSurface(std::int32_t depth, std::int32_t width, std::int32_t height, SurfaceOptions options = {}) {
    const std::int32_t bpp = BytesPerPixelOfDepth(depth);
    // Rows are rounded up to 4 bytes before the padding is added, so five pixels of 3 bytes take
    // 16 bytes, and a padding of 3 makes the pitch 19.
    const std::int32_t pitch = ((width * bpp + 3) & ~3) + options.padding;
    // The 0xCD fill covers row ends and 16 bytes past the last row, so Memory() can show a write
    // that strayed outside the pixels.
    memory_.assign(static_cast<std::size_t>(pitch) * height + 16, 0xCD);
    const bool bottomUp = options.storage == Storage::kBottomUp;
    d = SurfaceDescriptor{};
    d.width = width;
    d.height = height;
    d.clipRight = width;
    d.clipBottom = height;
    d.depth = depth;
    d.formatIndex = FormatIndexOfDepth(depth);
    d.flags = options.mmx ? kFeatureMmx : 0;
    d.allocation = memory_.data();
    // Bottom-up storage puts row 0 last in memory. With pitch 16 and height 3, pixels is at offset
    // 32, and two steps of -16 reach offset 0.
    d.pixels = memory_.data() + (bottomUp ? static_cast<std::size_t>(pitch) * (height - 1) : 0);
    d.pitch = pitch;
    d.rowStep = bottomUp ? -pitch : pitch;
    d.bytesPerPixel = bpp;
    d.orientation = bottomUp ? -1 : 0;
    d.routines = RoutineRowOf(d.formatIndex);
    if (options.alphaPlane) {
      const std::int32_t alphaPitch = (width + 3) & ~3;
      // The plane starts at 255 throughout. Its rows are rounded to 4 bytes but ignore
      // options.padding, so its pitch is independent of the pixel pitch.
      alpha_.assign(static_cast<std::size_t>(alphaPitch) * height, 255);
      d.alphaAllocation = alpha_.data();
      d.alpha = alpha_.data() + (bottomUp ? static_cast<std::size_t>(alphaPitch) * (height - 1) : 0);
      d.alphaPitch = alphaPitch;
      d.alphaRowStep = bottomUp ? -alphaPitch : alphaPitch;
    }
  }
  // A copied descriptor would still point into the source's vectors, so copying is ruled out.
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  SurfaceDescriptor* operator->() { return &d; }
  SurfaceDescriptor* get() { return &d; }

  // The raw value of a pixel (little-endian, bytesPerPixel bytes).
  std::uint32_t Raw(std::int32_t x, std::int32_t y) const {
    // Only bytesPerPixel bytes are copied in, so the zero start keeps the upper bytes of narrower
    // pixels defined.
    std::uint32_t v = 0;
    std::memcpy(&v, d.PixelAddress(x, y), d.bytesPerPixel);
    return v;
  }
  void SetRaw(std::int32_t x, std::int32_t y, std::uint32_t v) { std::memcpy(d.PixelAddress(x, y), &v, d.bytesPerPixel); }
  // Needs a surface built with alphaPlane set.
  std::uint8_t& Alpha(std::int32_t x, std::int32_t y) { return *d.AlphaAddress(x, y); }

  void FillRaw(std::uint32_t v) {
    for (std::int32_t y = 0; y < d.height; ++y)
      for (std::int32_t x = 0; x < d.width; ++x) SetRaw(x, y, v);
  }
  // Every pixel's raw value, row 0 first.
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < d.height; ++y)
      for (std::int32_t x = 0; x < d.width; ++x) out.push_back(Raw(x, y));
    return out;
  }
  const std::vector<std::uint8_t>& Memory() const { return memory_; }

  SurfaceDescriptor d;

 private:
  std::vector<std::uint8_t> memory_;
  std::vector<std::uint8_t> alpha_;
};

// The 32-bit format's routines.
inline const PixelRoutineRow& Row32() { return *RoutineRowOf(kFormat32); }

}  // namespace qvx::pixel::testing
