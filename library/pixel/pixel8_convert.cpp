// Conversion of 8-bit pixels into the other depths through the source's
// palette: the converters of 8-bit sources, which op 11 of the 8-bit row runs.
#include "pixel/palette_lookup.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"

namespace qvx::pixel::p8 {

namespace {

// Turns one row of palette indices into wider pixels: each index becomes its palette colour,
// `convert` packs that into a raw value, and F stores it. A count of 0 or less writes nothing.
template <class F, class Convert>
void ConvertIndices(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count,
                    const SharedPalette* palette, Convert convert) {
  for (std::int32_t i = 0; i < count; ++i) {
    // Writes outrun reads, so the rows must not share a start: pixel 0 takes 2 to 4 bytes and
    // would overwrite index 1 before it is read.
    F::Store(destination + F::kBytes * i, convert(PaletteColor(palette->entries, source[i])));
  }
}

}  // namespace

void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels16>(source, destination, count, palette,
                           [](COLORREF32 c) { return PackNonBlack<Layout555>(c); });
}

void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  // Six green bits keep 0x00070707 as 0x0020 here, where ConvertTo15 packs it to 0 and so stores
  // 1.
  ConvertIndices<Pixels16>(source, destination, count, palette,
                           [](COLORREF32 c) { return PackNonBlack<Layout565>(c); });
}

void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  // COLORREF 0x00332211 becomes 0x00112233, stored as bytes 33 22 11.
  ConvertIndices<Pixels24>(source, destination, count, palette, [](COLORREF32 c) { return PixelFormOf(c); });
}

void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels32>(source, destination, count, palette, [](COLORREF32 c) { return PixelFormOf(c); });
}

}  // namespace qvx::pixel::p8
