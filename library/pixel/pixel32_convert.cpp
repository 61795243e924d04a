// Conversion of 32-bit pixels into the other depths: the converters of
// 32-bit sources, which op 11 of the 32-bit row runs.
#include "pixel/pixel32.h"
#include "pixel/pixel_words.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel::p32 {

namespace {

// Only the all-zero word packs to 0: any other word that would pack to 0 (a
// near-black colour, or black with a fourth byte) is stored as 1, since 0 is
// the transparent black of temporary surfaces.
template <std::uint32_t kGreenBits>
std::uint16_t PackNonZero(std::uint32_t p) {
  if (p == 0) return 0;
  const std::uint32_t b = p & 0xFF;
  const std::uint32_t g = (p >> 8) & 0xFF;
  const std::uint32_t r = (p >> 16) & 0xFF;
  const std::uint32_t v = (b >> 3) | ((g >> (8 - kGreenBits)) << 5) | ((r >> 3) << (5 + kGreenBits));
  return static_cast<std::uint16_t>(v == 0 ? 1 : v);
}

}  // namespace

// The nearest index of the colour in the destination's palette; black (the
// fourth byte ignored) gives index 0.
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  for (std::int32_t i = 0; i < count; ++i) {
    destination[i] =
        static_cast<std::uint8_t>(qvx::GetNearestPaletteIndex(palette, ColorrefOfPixel(Load32(source + 4 * i))));
  }
}

void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) Store16(destination + 2 * i, PackNonZero<5>(Load32(source + 4 * i)));
}

void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) Store16(destination + 2 * i, PackNonZero<6>(Load32(source + 4 * i)));
}

void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) {
    destination[3 * i] = source[4 * i];
    destination[3 * i + 1] = source[4 * i + 1];
    destination[3 * i + 2] = source[4 * i + 2];
  }
}

}  // namespace qvx::pixel::p32
