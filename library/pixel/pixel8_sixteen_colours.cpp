// 16-colour image data into 8-bit indices: the first eight colours keep
// their index and the last eight move to the top of the palette (248-255),
// where the 16-colour system colours sit.
#include <cstdint>

#include "pixel/pixel8.h"

namespace qvx::pixel {

namespace {

constexpr std::uint8_t IndexOfNibble(std::uint32_t v) { return static_cast<std::uint8_t>(v < 8 ? v : v + 240); }

// A set mask bit makes the pixel transparent (index 0); a clear one keeps an
// opaque black from turning transparent.
inline std::uint8_t Masked(std::uint8_t index, bool transparent, std::uint8_t substitute) {
  if (transparent) return 0;
  return index == 0 ? substitute : index;
}

constexpr std::int32_t EvenWidth(std::int32_t w) { return (w + 1) & ~1; }

}  // namespace

void ConvertPlanar16To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                        qvx::Bool32 mask, std::uint8_t substitute) {
  const std::intptr_t planeBytes = ((w + 15) & ~15) / 8;
  const std::int32_t width = EvenWidth(w);
  const std::uint8_t* maskRow = source + 4 * planeBytes * h;
  const std::uint8_t* planes = source;
  for (std::int32_t r = 0; r < h; ++r, planes += 4 * planeBytes, maskRow += planeBytes, destination += width) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::intptr_t at = x >> 3;
      const std::uint32_t shift = 7 - (x & 7);
      std::uint32_t v = 0;
      for (std::int32_t plane = 0; plane < 4; ++plane) v |= ((planes[plane * planeBytes + at] >> shift) & 1) << plane;
      std::uint8_t index = IndexOfNibble(v);
      if (mask) index = Masked(index, ((maskRow[at] >> shift) & 1) != 0, substitute);
      destination[x] = index;
    }
  }
}

void ConvertPacked4To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                       qvx::Bool32 mask, std::uint8_t substitute) {
  const std::intptr_t rowBytes = ((w + 3) & ~3) / 2;
  const std::int32_t width = EvenWidth(w);
  const std::uint8_t* maskRow = source + rowBytes * h;
  const std::uint8_t* row = source;
  for (std::int32_t r = 0; r < h; ++r, row += rowBytes, maskRow += rowBytes, destination += width) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t shift = (x & 1) != 0 ? 0 : 4;
      std::uint8_t index = IndexOfNibble((row[x >> 1] >> shift) & 0x0F);
      if (mask) index = Masked(index, ((maskRow[x >> 1] >> shift) & 0x08) != 0, substitute);
      destination[x] = index;
    }
  }
}

}  // namespace qvx::pixel
