// The collision mask of a surface's pixels: a set bit for every solid
// pixel (part of a solid run of the transparent-run form; with an alpha
// plane, alpha not 0; otherwise not the transparent colour), in full or as
// a platform mask, which keeps only the top 6 solid pixels of each column.
#include <cstdint>
#include <cstring>

#include "collision/mask_bits.h"
#include "pixel/run_form.h"
#include "qvx/collision_mask.h"
#include "qvx/memory.h"
#include "qvx/surface_implementation.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/visibility/raw_pixels.h"

namespace lib = qvx::lib;

namespace {

constexpr std::uint32_t kPlatformMask = 0x1;
// The solid pixels of a column that a platform mask keeps, from the top.
constexpr std::uint8_t kPlatformDepth = 6;

// Up to eight pixels gathered into one byte, the leftmost in bit 0.
template <std::int32_t kBytes>
std::uint8_t PackByte(const std::uint8_t* pixels, std::int32_t count, std::uint32_t transparent) {
  std::uint32_t gathered = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    gathered |= std::uint32_t{lib::RawPixelAt<kBytes>(pixels + i * kBytes) != transparent} << i;
  }
  return static_cast<std::uint8_t>(gathered);
}

// One pass per row, a byte at a time.
template <std::int32_t kBytes>
void PackRow(const std::uint8_t* pixels, std::int32_t width, std::uint32_t transparent, std::uint8_t* bits) {
  const std::int32_t whole = width >> 3;
  for (std::int32_t i = 0; i < whole; ++i) bits[i] = PackByte<kBytes>(pixels + i * 8 * kBytes, 8, transparent);
  if (width & 7) bits[whole] = PackByte<kBytes>(pixels + whole * 8 * kBytes, width & 7, transparent);
}

// The solid runs of every row of a transparent-run form: pairs of counts
// (transparent, solid) until the row's width is covered.
void PackRuns(const SurfaceDescriptor& s, std::uint8_t* bits, std::int32_t rowBytes) {
  const std::uint8_t* counts = qvx::pixel::TransparentRunForm{s.pixels}.Row(0).counts;
  for (std::int32_t y = 0; y < s.height; ++y, bits += rowBytes) {
    std::int64_t x = 0;
    while (x < s.width) {
      x += *counts++;
      const std::int64_t solid = *counts++;
      const std::int64_t end = x + solid < s.width ? x + solid : s.width;
      if (x < end) lib::FillPixels(bits, x, end - 1, true);
      x += solid;
    }
  }
}

// Keeps a set bit only while its column has kept fewer than
// kPlatformDepth solid pixels; once every column is full, the rows below
// are cleared whole.
void KeepColumnTops(std::uint8_t* bits, std::int32_t width, std::int32_t height, std::int32_t rowBytes,
                    std::uint8_t* remaining) {
  std::int32_t open = width;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bits + static_cast<std::intptr_t>(y) * rowBytes;
    if (open == 0) {
      std::memset(row, 0, static_cast<std::size_t>(height - y) * rowBytes);
      return;
    }
    for (std::int32_t i = 0; i < rowBytes; ++i) {
      for (std::uint32_t set = row[i]; set; set &= set - 1) {
        const std::int32_t bit = __builtin_ctz(set);
        std::uint8_t& left = remaining[i * 8 + bit];
        if (left == 0) {
          row[i] = static_cast<std::uint8_t>(row[i] & ~(1u << bit));
        } else if (--left == 0) {
          --open;
        }
      }
    }
  }
}

}  // namespace

std::int32_t cSurfaceImplementation::CreateCollisionMask(CollisionMask* mask, std::uint32_t maskFlags) {
  const std::int32_t rowBytes = qvx::MaskRowBytes(width);
  const std::int32_t size = height * rowBytes + qvx::kCollisionMaskHeaderSize;
  if (!mask) return size;
  const lib::SurfaceLock lock(this);
  if (!lock) return 0;
  *mask = {};
  mask->bitsOffset = qvx::kCollisionMaskHeaderSize;
  mask->width = width;
  mask->height = height;
  mask->rowBytes = rowBytes;
  std::uint8_t* bits = mask->Bits();
  std::memset(bits, 0, static_cast<std::size_t>(height) * rowBytes);

  if (IsCompressed()) {
    PackRuns(*this, bits, rowBytes);
  } else {
    const SurfaceDescriptor source = alpha ? lib::AlphaPlaneView(*this) : static_cast<const SurfaceDescriptor&>(*this);
    const std::uint32_t transparent = alpha ? 0 : lib::OverlapTransparentValue(*this);
    lib::WithPixelBytes(source.bytesPerPixel, [&](auto bytes) {
      for (std::int32_t y = 0; y < height; ++y) {
        PackRow<decltype(bytes)::value>(source.pixels + static_cast<std::intptr_t>(y) * source.rowStep, width,
                                        transparent, bits + static_cast<std::intptr_t>(y) * rowBytes);
      }
    });
  }

  // A platform mask keeps the top of each column; without room for the
  // counters the full mask stands.
  std::uint8_t* remaining = nullptr;
  if ((maskFlags & kPlatformMask) && qvx::AllocateBlock(static_cast<std::size_t>(rowBytes) * 8, remaining, false)) {
    std::memset(remaining, kPlatformDepth, static_cast<std::size_t>(rowBytes) * 8);
    KeepColumnTops(bits, width, height, rowBytes, remaining);
    qvx::FreeBlock(remaining);
  }
  return size;
}
