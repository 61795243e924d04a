// Conversion of 15- and 16-bit pixels into the other depths: the converters
// of 15- and 16-bit sources, which op 11 of both rows runs.
#include "pixel/pixel16.h"
#include "pixel/pixel_format.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel::p16 {

namespace {

template <class F, class Convert>
void ConvertWords(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, Convert convert) {
  for (std::int32_t i = 0; i < count; ++i) F::Store(destination + F::kBytes * i, convert(Load16(source + 2 * i)));
}

// Only the word 0 gives index 0 without a search; any other word's colour is
// looked up, even where the expansion is black.
template <class L>
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertWords<Pixels8>(source, destination, count, [palette](std::uint32_t p) -> std::uint32_t {
    return p == 0 ? 0 : static_cast<std::uint32_t>(GetNearestPaletteIndex(palette, L::Expand(p)));
  });
}

// Bytes blue, green, red of the expansion (and 0 in 32 bits).
template <class L, class F>
void ConvertExpanded(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count) {
  ConvertWords<F>(source, destination, count, [](std::uint32_t p) { return PixelFormOf(L::Expand(p)); });
}

}  // namespace

void Convert15To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertTo8<Layout555>(source, destination, count, palette);
}

// Red and green move up one bit and the new lowest green bit is 0; bit 15 is dropped.
void Convert15To16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertWords<Pixels16>(source, destination, count,
                         [](std::uint32_t p) { return ((p << 1) & 0xFFC0) | (p & 0x1F); });
}

void Convert15To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertExpanded<Layout555, Pixels24>(source, destination, count);
}

void Convert15To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertExpanded<Layout555, Pixels32>(source, destination, count);
}

void Convert16To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertTo8<Layout565>(source, destination, count, palette);
}

// Red and green move down one bit and the lowest green bit is dropped; a
// word that is not 0 never becomes 0.
void Convert16To15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertWords<Pixels16>(source, destination, count, [](std::uint32_t p) -> std::uint32_t {
    const std::uint32_t v = ((p >> 1) & 0xFFE0) | (p & 0x1F);
    return v == 0 && p != 0 ? 1 : v;
  });
}

void Convert16To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertExpanded<Layout565, Pixels24>(source, destination, count);
}

void Convert16To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertExpanded<Layout565, Pixels32>(source, destination, count);
}

}  // namespace qvx::pixel::p16
