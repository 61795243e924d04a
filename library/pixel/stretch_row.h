// Point-sampled row stretch over a pixel size, shared by the depths whose
// pixels are copied as they are. step = (destination width << 16) / source
// width; the accumulator starts at the step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qvx::pixel {

// Hands emit(source pixel, n) each source pixel with the number of
// destination pixels it covers, in order; emit returns false to stop.
template <std::int32_t kBytes, typename Emit>
void StretchRowWalk(const std::uint8_t* source, std::int32_t sourceCount, std::int32_t destinationCount,
                    std::uint32_t step, Emit emit) {
  if (sourceCount <= 0 || destinationCount <= 0) return;
  std::int32_t due = destinationCount;
  std::uint32_t accumulator = step;
  if (step >= 65536) {
    // Enlarging: each source pixel covers (accumulator >> 16) pixels.
    for (std::int32_t i = 0; i < sourceCount && due > 0; ++i) {
      const std::int32_t n = std::min(static_cast<std::int32_t>(accumulator >> 16), due);
      due -= n;
      if (n > 0 && !emit(source + i * kBytes, n)) return;
      accumulator = (accumulator & 0xFFFF) + step;
    }
    // A pixel still owed repeats the last source pixel.
    if (due > 0) emit(source + (sourceCount - 1) * kBytes, 1);
    return;
  }
  // Reducing: each written pixel is the first of its group of source pixels.
  std::int32_t groupFirst = 0;
  for (std::int32_t i = 0; i < sourceCount && due > 0; ++i) {
    if (accumulator >= 65536) {
      --due;
      if (!emit(source + groupFirst * kBytes, 1)) return;
      groupFirst = i + 1;
      accumulator &= 0xFFFF;
    }
    accumulator += step;
  }
  // A pixel still owed is the first of the unfinished group.
  if (due > 0) emit(source + std::min(groupFirst, sourceCount - 1) * kBytes, 1);
}

template <std::int32_t kBytes>
void StretchRowOf(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                  std::int32_t destinationCount, std::uint32_t step) {
  StretchRowWalk<kBytes>(source, sourceCount, destinationCount, step, [&](const std::uint8_t* p, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i, destination += kBytes) std::memcpy(destination, p, kBytes);
    return true;
  });
}

// `destination` addresses column destinationX; only columns in
// [clipLeft, clipRight) are written, and the walk stops at clipRight.
template <std::int32_t kBytes>
void StretchRowClippedOf(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                         std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                         std::int32_t clipLeft, std::int32_t clipRight) {
  std::int32_t x = destinationX;
  if (x >= clipRight) return;
  StretchRowWalk<kBytes>(source, sourceCount, destinationCount, step, [&](const std::uint8_t* p, std::int32_t n) {
    const std::int32_t first = std::max(x, clipLeft);
    const std::int32_t end = std::min(x + n, clipRight);
    for (std::int32_t column = first; column < end; ++column) {
      std::memcpy(destination + static_cast<std::intptr_t>(column - destinationX) * kBytes, p, kBytes);
    }
    x += n;
    return x < clipRight;
  });
}

}  // namespace qvx::pixel
