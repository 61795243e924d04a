// Whether a surface is wholly transparent or wholly opaque, and where its
// visible pixels lie (images are cropped to it). A pixel is visible when
// its raw value differs from the transparent value, or, with an alpha
// plane, when its alpha is not 0.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/transform/plain_copy.h"
#include "surfaces/visibility/raw_pixels.h"
#include "surfaces/visibility/visibility_scans.h"

namespace qvx::lib {

namespace {

// Whether every pixel of the row equals `value`. Rows of zeros, and 32-bit
// rows, are compared a word at a time.
template <std::int32_t kBytes>
bool RowAllEqual(const std::uint8_t* row, std::int32_t width, std::uint32_t value) {
  if (value == 0) {
    const std::size_t length = static_cast<std::size_t>(width) * kBytes;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + i, 8);
      if (word) return false;
    }
    for (; i < length; ++i) {
      if (row[i]) return false;
    }
    return true;
  }
  for (std::int32_t x = 0; x < width; ++x) {
    if (RawPixelAt<kBytes>(row + x * kBytes) != value) return false;
  }
  return true;
}

template <std::int32_t kBytes>
bool RowHasValue(const std::uint8_t* row, std::int32_t width, std::uint32_t value) {
  for (std::int32_t x = 0; x < width; ++x) {
    if (RawPixelAt<kBytes>(row + x * kBytes) == value) return true;
  }
  return false;
}

// The first and last columns of a row whose pixel differs from `value`;
// false when there is none.
template <std::int32_t kBytes>
bool RowVisibleSpan(const std::uint8_t* row, std::int32_t width, std::uint32_t value, std::int32_t& first,
                    std::int32_t& last) {
  std::int32_t x = 0;
  while (x < width && RawPixelAt<kBytes>(row + x * kBytes) == value) ++x;
  if (x == width) return false;
  first = x;
  x = width - 1;
  while (RawPixelAt<kBytes>(row + x * kBytes) == value) --x;
  last = x;
  return true;
}

// Calls test(row) for every row until it answers true; answers whether it did.
template <typename Test>
bool AnyRow(const SurfaceDescriptor& s, Test test) {
  for (std::int32_t y = 0; y < s.height; ++y) {
    if (test(s.pixels + static_cast<std::intptr_t>(y) * s.rowStep)) return true;
  }
  return false;
}

}  // namespace

bool ScanAllTransparent(const SurfaceDescriptor& s) {
  bool transparent = true;
  WithPixelBytes(s.bytesPerPixel, [&](auto bytes) {
    transparent = !AnyRow(s, [&](const std::uint8_t* row) {
      return !RowAllEqual<decltype(bytes)::value>(row, s.width, s.transparentValue);
    });
  });
  return transparent;
}

bool ScanNoneTransparent(const SurfaceDescriptor& s) {
  bool opaque = true;
  WithPixelBytes(s.bytesPerPixel, [&](auto bytes) {
    opaque = !AnyRow(s, [&](const std::uint8_t* row) {
      return RowHasValue<decltype(bytes)::value>(row, s.width, s.transparentValue);
    });
  });
  return opaque;
}

void ScanVisibleBounds(const SurfaceDescriptor& s, RECT* bounds) {
  std::int32_t left = s.width, right = -1, top = -1, bottom = -1;
  WithPixelBytes(s.bytesPerPixel, [&](auto bytes) {
    for (std::int32_t y = 0; y < s.height; ++y) {
      std::int32_t first, last;
      if (!RowVisibleSpan<decltype(bytes)::value>(s.pixels + static_cast<std::intptr_t>(y) * s.rowStep, s.width,
                                                   s.transparentValue, first, last)) {
        continue;
      }
      if (top < 0) top = y;
      bottom = y;
      left = std::min(left, first);
      right = std::max(right, last);
    }
  });
  if (top < 0) {
    *bounds = {s.width - 1, s.height - 1, 1, 1};
  } else {
    *bounds = {left, top, right + 1, bottom + 1};
  }
}

namespace {

// Runs `scan` over the pixels this surface shows: its alpha plane when it
// has one, else its locked pixels, or a plain copy of a surface held in the
// transparent-run form. `failed` when the pixels cannot be had.
template <typename Scan>
bool ScanShownPixels(cSurfaceImplementation& surface, bool failed, Scan scan) {
  if (surface.alpha) return scan(AlphaPlaneView(surface));
  const SurfaceLock lock(&surface);
  if (!lock) return failed;
  if (HasPlainPixels(surface)) return scan(static_cast<const SurfaceDescriptor&>(surface));
  const OwnedSurface plain = PlainCopyOf(surface);
  return plain ? scan(static_cast<const SurfaceDescriptor&>(*plain)) : failed;
}

}  // namespace

}  // namespace qvx::lib

namespace lib = qvx::lib;

qvx::Bool32 cSurfaceImplementation::IsTransparent() {
  return lib::ScanShownPixels(*this, false, [](const SurfaceDescriptor& s) { return lib::ScanAllTransparent(s); });
}

qvx::Bool32 cSurfaceImplementation::IsOpaque() {
  return lib::ScanShownPixels(*this, false, [](const SurfaceDescriptor& s) { return lib::ScanNoneTransparent(s); });
}

qvx::Bool32 cSurfaceImplementation::GetVisibleRect(RECT* visible) {
  if (!visible || (width <= 2 && height <= 2)) return 0;
  return lib::ScanShownPixels(*this, false, [visible](const SurfaceDescriptor& s) {
    lib::ScanVisibleBounds(s, visible);
    return true;
  });
}
