#include "surfaces/transform/stretch_nearest.h"

#include <algorithm>
#include <cstring>

#include "pixel/routine_table.h"

namespace qvx::lib {

namespace {

constexpr std::uint64_t kOne = 65536;
// The row routines add the ratio to a carried fraction below 65536.
constexpr std::uint64_t kLargestRowRatio = 0xFFFF0000u;

// (dest x 65536) / source, truncated, in 64 bits: a destination of 32768
// or more would wrap in 32.
std::uint64_t RatioOf(std::int64_t dest, std::int64_t source) {
  return (static_cast<std::uint64_t>(dest) << 16) / static_cast<std::uint64_t>(source);
}

// The vertical walk. An accumulator starts at the ratio; each source row
// covers one destination row for every 65536 in it, so when reducing a
// group of source rows is represented by its last row. Calls
// rows(source row, first destination row, count) for each source row that
// covers any, then, when destination rows remain after the last source row,
// owed(destination row, source row of the row above or the last source row).
template <class Rows, class Owed>
void WalkRows(std::int32_t sourceHeight, std::int32_t destHeight, Rows rows, Owed owed) {
  const std::uint64_t ratio = RatioOf(destHeight, sourceHeight);
  std::uint64_t accumulator = ratio;
  std::int64_t written = 0;
  std::int32_t lastUsed = sourceHeight - 1;
  for (std::int32_t row = 0; row < sourceHeight && written < destHeight; ++row) {
    if (accumulator >= kOne) {
      const auto count = static_cast<std::int64_t>(
          std::min<std::uint64_t>(accumulator >> 16, static_cast<std::uint64_t>(destHeight - written)));
      rows(row, written, count);
      written += count;
      accumulator -= static_cast<std::uint64_t>(count) * kOne;
      lastUsed = row;
    }
    accumulator += ratio;
  }
  if (written < destHeight) owed(written, lastUsed);
}

}  // namespace

bool PointSamplingFits(std::int64_t destWidth, std::int64_t sourceWidth) {
  return destWidth > 0 && sourceWidth > 0 && RatioOf(destWidth, sourceWidth) <= kLargestRowRatio;
}

bool HasStretchRoutines(std::int32_t formatIndex) {
  return pixel::StretchRowRoutineOf(formatIndex) && pixel::StretchRowClippedRoutineOf(formatIndex);
}

void StretchNearest(SurfaceDescriptor& dest, std::int32_t destX, std::int32_t destY, const SurfaceDescriptor& source,
                    std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth, std::int32_t destHeight,
                    std::int32_t sourceWidth, std::int32_t sourceHeight) {
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const StretchRowRoutine stretchRow = pixel::StretchRowRoutineOf(source.formatIndex);
  const auto ratioX = static_cast<std::uint32_t>(RatioOf(destWidth, sourceWidth));
  const std::size_t rowBytes = static_cast<std::size_t>(destWidth) * dest.bytesPerPixel;
  auto stretch = [&](std::int32_t sourceRow, std::int64_t destRow) {
    stretchRow(source.PixelAddress(sourceX, sourceY + sourceRow),
               dest.PixelAddress(destX, destY + static_cast<std::int32_t>(destRow)), sourceWidth, destWidth, ratioX);
  };
  auto repeat = [&](std::int64_t destRow) {
    const auto y = destY + static_cast<std::int32_t>(destRow);
    std::memcpy(dest.PixelAddress(destX, y), dest.PixelAddress(destX, y - 1), rowBytes);
  };
  WalkRows(
      sourceHeight, destHeight,
      [&](std::int32_t sourceRow, std::int64_t first, std::int64_t count) {
        stretch(sourceRow, first);
        for (std::int64_t i = 1; i < count; ++i) repeat(first + i);
      },
      [&](std::int64_t destRow, std::int32_t sourceRow) {
        if (destRow > 0) {
          repeat(destRow);
        } else {
          stretch(sourceRow, destRow);
        }
      });
}

void StretchNearestClipped(SurfaceDescriptor& dest, std::int32_t destX, std::int32_t destY,
                           const SurfaceDescriptor& source, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceWidth,
                           std::int32_t sourceHeight) {
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const std::int64_t left = std::max<std::int64_t>(destX, dest.clipLeft);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{destX} + destWidth, dest.clipRight);
  if (left >= right) return;
  const StretchRowClippedRoutine stretchRow = pixel::StretchRowClippedRoutineOf(source.formatIndex);
  const auto ratioX = static_cast<std::uint32_t>(RatioOf(destWidth, sourceWidth));
  const std::size_t visibleBytes = static_cast<std::size_t>(right - left) * dest.bytesPerPixel;
  const auto visibleLeft = static_cast<std::int32_t>(left);
  // Destination row n lies at y = destY + n; only rows inside the clip
  // rectangle are touched, and the walk steps over the others in bulk.
  auto visible = [&](std::int64_t y) { return y >= dest.clipTop && y < dest.clipBottom; };
  auto stretch = [&](std::int32_t sourceRow, std::int64_t y) {
    // The routine addresses the destination from column destX, which may
    // lie left of the surface; it writes only columns inside the clip.
    const std::intptr_t offset =
        static_cast<std::intptr_t>(y) * dest.rowStep + static_cast<std::intptr_t>(destX) * dest.bytesPerPixel;
    auto* row = reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(dest.pixels) + offset);
    stretchRow(source.PixelAddress(sourceX, sourceY + sourceRow), row, sourceWidth, destWidth, ratioX, destX,
               dest.clipLeft, dest.clipRight);
  };
  auto repeat = [&](std::int64_t y) {
    const auto row = static_cast<std::int32_t>(y);
    std::memcpy(dest.PixelAddress(visibleLeft, row), dest.PixelAddress(visibleLeft, row - 1), visibleBytes);
  };
  WalkRows(
      sourceHeight, destHeight,
      [&](std::int32_t sourceRow, std::int64_t first, std::int64_t count) {
        const std::int64_t top = std::max<std::int64_t>(std::int64_t{destY} + first, dest.clipTop);
        const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{destY} + first + count, dest.clipBottom);
        // The first visible row of the group is sampled (its row above is
        // either another source row's or outside the clip); the rest copy.
        for (std::int64_t y = top; y < bottom; ++y) {
          if (y == top) {
            stretch(sourceRow, y);
          } else {
            repeat(y);
          }
        }
      },
      [&](std::int64_t destRow, std::int32_t sourceRow) {
        const std::int64_t y = std::int64_t{destY} + destRow;
        if (!visible(y)) return;
        if (destRow > 0 && visible(y - 1)) {
          repeat(y);
        } else {
          stretch(sourceRow, y);
        }
      });
}

}  // namespace qvx::lib
