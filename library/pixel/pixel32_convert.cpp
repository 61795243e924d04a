// Conversion of 32-bit pixels into the other depths: the converters of
// 32-bit sources, which op 11 of the 32-bit row runs.
#include "pixel/pixel32.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_words.h"
#include "pixel/vector_kernels.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel::p32 {

// The nearest index of the colour in the destination's palette; black (the
// fourth byte ignored) gives index 0.
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  for (std::int32_t i = 0; i < count; ++i) {
    destination[i] =
        static_cast<std::uint8_t>(qvx::GetNearestPaletteIndex(palette, ColorrefOfPixel(Load32(source + 4 * i))));
  }
}

// Only the all-zero word packs to 0 (PackNonZero32), on the vector kernels.
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  Kernels().packNonZero16[kLayoutSlot<Layout555>](source, destination, count);
}

void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  Kernels().packNonZero16[kLayoutSlot<Layout565>](source, destination, count);
}

void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) {
    destination[3 * i] = source[4 * i];
    destination[3 * i + 1] = source[4 * i + 1];
    destination[3 * i + 2] = source[4 * i + 2];
  }
}

}  // namespace qvx::pixel::p32
