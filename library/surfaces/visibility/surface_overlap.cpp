// Whether two surfaces have a non-transparent pixel at the same place of a
// rectangle: the pixel collision test of two images of one depth. When the
// pixels cannot be compared the answer is that they overlap.
#include <algorithm>
#include <cstdint>

#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/transform/plain_copy.h"
#include "surfaces/visibility/raw_pixels.h"

namespace lib = qvx::lib;

namespace {

// The rows of a locked surface, or of a plain copy of one held in the
// transparent-run form; null when no copy can be made.
class ReadablePixels {
 public:
  explicit ReadablePixels(cSurfaceImplementation& surface) {
    if (lib::HasPlainPixels(surface)) {
      pixels_ = &surface;
    } else {
      copy_ = lib::PlainCopyOf(surface);
      pixels_ = copy_.get();
    }
  }
  const SurfaceDescriptor* get() const { return pixels_; }

 private:
  lib::OwnedSurface copy_;
  const SurfaceDescriptor* pixels_ = nullptr;
};

template <std::int32_t kBytes>
bool AnyCommonPixel(const SurfaceDescriptor& a, std::int32_t ax, std::int32_t ay, const SurfaceDescriptor& b,
                    std::int32_t bx, std::int32_t by, std::int32_t width, std::int32_t height) {
  const std::uint32_t keyA = lib::OverlapTransparentValue(a);
  const std::uint32_t keyB = lib::OverlapTransparentValue(b);
  for (std::int32_t row = 0; row < height; ++row) {
    const std::uint8_t* pa = a.PixelAddress(ax, ay + row);
    const std::uint8_t* pb = b.PixelAddress(bx, by + row);
    for (std::int32_t column = 0; column < width; ++column, pa += kBytes, pb += kBytes) {
      if (lib::RawPixelAt<kBytes>(pa) != keyA && lib::RawPixelAt<kBytes>(pb) != keyB) return true;
    }
  }
  return false;
}

}  // namespace

qvx::Bool32 cSurfaceImplementation::TestOverlap(cSurfaceImplementation* other, std::int32_t otherX,
                                                std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t w,
                                                std::int32_t h) {
  if (!other || other->bytesPerPixel != bytesPerPixel) return 1;
  const lib::SurfaceLock ownLock(this);
  const lib::SurfaceLock otherLock(other);
  if (!ownLock || !otherLock) return 1;
  const ReadablePixels own(*this);
  const ReadablePixels others(*other);
  if (!own.get() || !others.get()) return 1;
  // Positions outside either surface hold nothing of it, so the rectangle
  // is cut to both before a pixel is read.
  const std::int64_t skipX = std::max<std::int64_t>({0, -std::int64_t{x}, -std::int64_t{otherX}});
  const std::int64_t skipY = std::max<std::int64_t>({0, -std::int64_t{y}, -std::int64_t{otherY}});
  const std::int64_t columns =
      std::min<std::int64_t>({w, std::int64_t{width} - x, std::int64_t{other->width} - otherX}) - skipX;
  const std::int64_t rows =
      std::min<std::int64_t>({h, std::int64_t{height} - y, std::int64_t{other->height} - otherY}) - skipY;
  if (columns <= 0 || rows <= 0) return 0;
  bool overlap = false;
  lib::WithPixelBytes(bytesPerPixel, [&](auto bytes) {
    overlap = AnyCommonPixel<decltype(bytes)::value>(
        *own.get(), static_cast<std::int32_t>(x + skipX), static_cast<std::int32_t>(y + skipY), *others.get(),
        static_cast<std::int32_t>(otherX + skipX), static_cast<std::int32_t>(otherY + skipY),
        static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows));
  });
  return overlap;
}
