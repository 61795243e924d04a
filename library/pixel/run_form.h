// The TransparentRunForm: a pixel block without its transparent pixels.
//
//   offset 0          total size in bytes, this word included
//   offset 4          one entry per row: offset of the row's counts, offset
//                     of the row's pixels, both counted from offset 4
//   4 + 8 x height    the counts of all rows, row after row: byte pairs
//                     (skip, copy) that add up to the width; a run of 256 or
//                     more is written as 255, then 0 for the other kind, then
//                     the rest
//   after the counts  the stored pixels of all rows, packed, unaligned
//
// Rows follow each other in both areas, so a reader takes the entry of its
// first row only and walks on from there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixel/pixel_words.h"
#include "qvx/surface_descriptor.h"

namespace qvx::pixel {

// Bytes taken by the count of one run of n pixels.
constexpr std::uint32_t RunCountBytes(std::uint32_t n) { return n >= 256 ? 1 + 2 * ((n - 256) / 255 + 1) : 1; }

// Writes a skip run and the copy run after it; returns the next count position.
inline std::uint8_t* WriteRunPair(std::uint8_t* counts, std::uint32_t skip, std::uint32_t copy) {
  for (; skip >= 256; skip -= 255) {
    *counts++ = 255;
    *counts++ = 0;
  }
  *counts++ = static_cast<std::uint8_t>(skip);
  for (; copy >= 256; copy -= 255) {
    *counts++ = 255;
    *counts++ = 0;
  }
  *counts++ = static_cast<std::uint8_t>(copy);
  return counts;
}

struct RunFormPosition {
  const std::uint8_t* counts;
  const std::uint8_t* pixels;
};

// A form in memory (unaligned, as stored in an image).
struct TransparentRunForm {
  const std::uint8_t* bytes;

  std::uint32_t TotalSize() const { return Load32(bytes); }
  // The count and pixel positions of a row, from its entry.
  RunFormPosition Row(std::int32_t row) const {
    const std::uint8_t* area = bytes + 4;
    const std::uint8_t* entry = area + 8 * static_cast<std::intptr_t>(row);
    return {area + Load32(entry), area + Load32(entry + 4)};
  }
};

// Walks h rows of a compressed source from row sy, for the columns
// [sx, sx + w) of each, and hands every run, cut to those columns, to
// skip(destination, n) or copy(destination, literals, n); n is at least 1
// and `destination` addresses the run's first pixel in the destination row.
// Dropped columns are passed over, so the positions stand at the next row
// after each row. The form must be valid for the source's width.
namespace run_form_detail {

// kWhole: the rectangle spans the source's full width, so no run is cut.
template <bool kWhole, std::int32_t kPixelBytes, typename Skip, typename Copy>
void WalkRows(RunFormPosition at, std::int32_t width, std::int32_t sx, std::int32_t w, std::int32_t h,
              std::uint8_t* destination, std::intptr_t destinationStep, Skip& skip, Copy& copy) {
  const std::int32_t right = sx + w;
  for (std::int32_t row = 0; row < h; ++row, destination += destinationStep) {
    std::int32_t x = 0;
    while (x < width) {
      std::int32_t n = *at.counts++;
      if (n != 0) {
        if (kWhole) {
          skip(destination + x * kPixelBytes, n);
        } else {
          const std::int32_t first = std::max(x, sx);
          const std::int32_t end = std::min(x + n, right);
          if (first < end) skip(destination + (first - sx) * kPixelBytes, end - first);
        }
        x += n;
      }
      n = *at.counts++;
      if (n != 0) {
        if (kWhole) {
          copy(destination + x * kPixelBytes, at.pixels, n);
        } else {
          const std::int32_t first = std::max(x, sx);
          const std::int32_t end = std::min(x + n, right);
          if (first < end) {
            copy(destination + (first - sx) * kPixelBytes, at.pixels + (first - x) * kPixelBytes, end - first);
          }
        }
        at.pixels += n * kPixelBytes;
        x += n;
      }
    }
  }
}

}  // namespace run_form_detail

template <std::int32_t kPixelBytes, typename Skip, typename Copy>
void WalkRunForm(const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h,
                 std::uint8_t* destination, std::intptr_t destinationStep, Skip skip, Copy copy) {
  const RunFormPosition at = TransparentRunForm{s->pixels}.Row(sy);
  if (sx == 0 && w == s->width) {
    run_form_detail::WalkRows<true, kPixelBytes>(at, s->width, sx, w, h, destination, destinationStep, skip, copy);
  } else {
    run_form_detail::WalkRows<false, kPixelBytes>(at, s->width, sx, w, h, destination, destinationStep, skip, copy);
  }
}

// Checks a form that comes from outside before any reader trusts it: the
// total size lies within `size`, the row entries follow each other as the
// writer lays them out, every row's pairs add up exactly to `width`, and
// the counts and pixels stay inside their areas.
bool ValidateTransparentRunForm(const std::uint8_t* form, std::size_t size, std::int32_t width,
                                std::int32_t height, std::int32_t bytesPerPixel);

}  // namespace qvx::pixel
