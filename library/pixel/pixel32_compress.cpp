// 32-bit transparent-run compression: measure (op 12) and write (op 13).
// Whole 32-bit words are compared with the transparent value, so a pixel
// whose fourth byte is not 0 is stored.
#include <cstring>

#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"
#include "pixel/run_form.h"

namespace qvx::pixel::p32 {

namespace {

// Length of the run from `from` whose words all (or, with kEqual false, all
// but) equal `value`.
template <bool kEqual>
std::int32_t RunLength(const std::uint8_t* row, std::int32_t from, std::int32_t w, std::uint32_t value) {
  std::int32_t i = from;
  while (i < w && (Load32(row + 4 * i) == value) == kEqual) ++i;
  return i - from;
}

}  // namespace

std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue) {
  std::uint32_t countBytes = 0;
  std::uint32_t pixelBytes = 0;
  const std::uint8_t* row = pixels;
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::int32_t x = 0;
    while (x < w) {
      const std::int32_t skip = RunLength<true>(row, x, w, transparentValue);
      x += skip;
      const std::int32_t copy = RunLength<false>(row, x, w, transparentValue);
      x += copy;
      countBytes += RunCountBytes(static_cast<std::uint32_t>(skip)) + RunCountBytes(static_cast<std::uint32_t>(copy));
      pixelBytes += 4 * static_cast<std::uint32_t>(copy);
    }
  }
  const std::uint32_t entries = 8 * static_cast<std::uint32_t>(h);
  const std::uint32_t total = entries + countBytes + pixelBytes + 4;
  Store32(form, total);
  Store32(form + 4, entries);
  Store32(form + 8, entries + countBytes);
  return total;
}

void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue) {
  // Bytes 4-11 hold the first row's offsets, as CompressedSize wrote them.
  std::uint8_t* const area = form + 4;
  std::uint8_t* counts = area + Load32(form + 4);
  std::uint8_t* stored = area + Load32(form + 8);
  const std::uint8_t* row = pixels;
  for (std::int32_t r = 0; r < h; ++r, row += rowStep) {
    std::uint8_t* entry = area + 8 * r;
    Store32(entry, static_cast<std::uint32_t>(counts - area));
    Store32(entry + 4, static_cast<std::uint32_t>(stored - area));
    std::int32_t x = 0;
    while (x < w) {
      const std::int32_t skip = RunLength<true>(row, x, w, transparentValue);
      x += skip;
      const std::int32_t copy = RunLength<false>(row, x, w, transparentValue);
      std::memcpy(stored, row + 4 * x, 4 * static_cast<std::size_t>(copy));
      stored += 4 * copy;
      x += copy;
      counts = WriteRunPair(counts, static_cast<std::uint32_t>(skip), static_cast<std::uint32_t>(copy));
    }
  }
}

}  // namespace qvx::pixel::p32
