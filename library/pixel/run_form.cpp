/*
 * Replays a reader's walk over the form, loading counts but no pixels. Two running offsets start
 * from the first row's entry and carry on through the rows; each entry must equal them. The first
 * mismatch returns false.
 */
#include "pixel/run_form.h"

namespace qvx::pixel {

bool ValidateTransparentRunForm(const std::uint8_t* form, std::size_t size, std::int32_t width,
                                std::int32_t height, std::int32_t bytesPerPixel) {
  if (form == nullptr || width < 0 || height < 0 || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
  const std::uint64_t entriesEnd = 8 * static_cast<std::uint64_t>(height);  // counted from offset 4
  if (size < 4 + entriesEnd) return false;
  const std::uint64_t total = TransparentRunForm{form}.TotalSize();
  if (total < 4 + entriesEnd || total > size) return false;
  if (height == 0) return true;

  const std::uint8_t* area = form + 4;
  const std::uint64_t areaEnd = total - 4;
  std::uint64_t countAt = Load32(area);
  std::uint64_t pixelAt = Load32(area + 4);
  // Pixels begin where the counts stop, so this offset bounds every count read below.
  const std::uint64_t countsEnd = pixelAt;
  if (countAt != entriesEnd || countsEnd < countAt || countsEnd > areaEnd) return false;

  for (std::int32_t row = 0; row < height; ++row) {
    const std::uint8_t* entry = area + 8 * static_cast<std::uint64_t>(row);
    if (Load32(entry) != countAt || Load32(entry + 4) != pixelAt) return false;
    std::uint64_t x = 0;
    // A (0, 0) pair leaves x unchanged but uses two count bytes, so countsEnd still ends the loop.
    while (x < static_cast<std::uint64_t>(width)) {
      if (countAt + 2 > countsEnd) return false;
      const std::uint32_t skip = area[countAt];
      const std::uint32_t copy = area[countAt + 1];
      countAt += 2;
      x += skip + copy;
      pixelAt += static_cast<std::uint64_t>(copy) * bytesPerPixel;
    }
    // At width 300, pairs (0, 255), (0, 45) land exactly; an overshoot fails here.
    if (x != static_cast<std::uint64_t>(width) || pixelAt > areaEnd) return false;
  }
  return true;
}

}  // namespace qvx::pixel
