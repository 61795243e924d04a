// Measuring (op 12) and writing (op 13) the TransparentRunForm of a pixel
// block, over the depth's storage format, in the signatures of the row's
// slots. Both scans use the same test of transparency, so the form never
// outgrows its measure.
#pragma once

#include <cstdint>
#include <cstring>

#include "pixel/pixel_format.h"
#include "pixel/run_form.h"

namespace qvx::pixel {

// Length of the run from `from` whose pixels all are (kTransparent true) or
// all are not the transparent key.
template <class F, bool kTransparent>
std::int32_t RunLength(const std::uint8_t* row, std::int32_t from, std::int32_t w, std::uint32_t key) {
  std::int32_t i = from;
  while (i < w && (F::Load(row + F::kBytes * i) == key) == kTransparent) ++i;
  return i - from;
}

// A pixel is transparent where its raw value equals the transparent value's
// bits in kKeyBits (the 15/16-bit word: its low 16 bits). Measuring and
// writing take the same key, so the written form is exactly the measured
// size whatever the caller passes.
//
// Op 12: writes total size, the first row's count offset (8h) and the first
// row's pixel offset (8h + count bytes) into bytes 0-11 of the form; returns
// the total size.
template <class F, std::uint32_t kKeyBits = 0xFFFFFFFF>
std::uint32_t CompressedSizeOf(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                               std::int32_t rowStep, std::uint32_t transparentValue) {
  const std::uint32_t key = transparentValue & kKeyBits;
  std::uint32_t countBytes = 0;
  std::uint32_t pixelBytes = 0;
  const std::uint8_t* row = pixels;
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::int32_t x = 0;
    while (x < w) {
      const std::int32_t skip = RunLength<F, true>(row, x, w, key);
      x += skip;
      const std::int32_t copy = RunLength<F, false>(row, x, w, key);
      x += copy;
      countBytes += RunCountBytes(static_cast<std::uint32_t>(skip)) + RunCountBytes(static_cast<std::uint32_t>(copy));
      pixelBytes += F::kBytes * static_cast<std::uint32_t>(copy);
    }
  }
  const std::uint32_t entries = 8 * static_cast<std::uint32_t>(h);
  const std::uint32_t total = entries + countBytes + pixelBytes + 4;
  Store32(form, total);
  Store32(form + 4, entries);
  Store32(form + 8, entries + countBytes);
  return total;
}

// Op 13: writes the whole form; bytes 4-11 hold the first row's offsets, as
// CompressedSizeOf wrote them.
template <class F, std::uint32_t kKeyBits = 0xFFFFFFFF>
void CompressOf(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h, std::int32_t rowStep,
                std::uint32_t transparentValue) {
  const std::uint32_t key = transparentValue & kKeyBits;
  std::uint8_t* const area = form + 4;
  std::uint8_t* counts = area + Load32(form + 4);
  std::uint8_t* stored = area + Load32(form + 8);
  const std::uint8_t* row = pixels;
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::uint8_t* entry = area + 8 * static_cast<std::intptr_t>(r);
    Store32(entry, static_cast<std::uint32_t>(counts - area));
    Store32(entry + 4, static_cast<std::uint32_t>(stored - area));
    std::int32_t x = 0;
    while (x < w) {
      const std::int32_t skip = RunLength<F, true>(row, x, w, key);
      x += skip;
      const std::int32_t copy = RunLength<F, false>(row, x, w, key);
      const std::size_t bytes = static_cast<std::size_t>(F::kBytes) * static_cast<std::size_t>(copy);
      std::memcpy(stored, row + F::kBytes * static_cast<std::intptr_t>(x), bytes);
      stored += bytes;
      x += copy;
      counts = WriteRunPair(counts, static_cast<std::uint32_t>(skip), static_cast<std::uint32_t>(copy));
    }
  }
}

}  // namespace qvx::pixel
