// Conversion of 8-bit pixels into the other depths through the source's
// palette (op 11 of the 8-bit row and the converters of 8-bit sources).
#include "pixel/formats.h"
#include "pixel/palette_lookup.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rows.h"

namespace qvx::pixel::p8 {

namespace {

template <class F, class Convert>
void ConvertIndices(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count,
                    const SharedPalette* palette, Convert convert) {
  for (std::int32_t i = 0; i < count; ++i) {
    F::Store(destination + F::kBytes * i, convert(PaletteColor(palette->entries, source[i])));
  }
}

}  // namespace

// The blitter never converts between equal depths; the entry exists and does nothing.
void ConvertTo8(const std::uint8_t*, std::uint8_t*, std::int32_t, SharedPalette*) {}

void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels16>(source, destination, count, palette,
                           [](COLORREF32 c) { return PackNonBlack<Layout555>(c); });
}

void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels16>(source, destination, count, palette,
                           [](COLORREF32 c) { return PackNonBlack<Layout565>(c); });
}

void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels24>(source, destination, count, palette, [](COLORREF32 c) { return PixelFormOf(c); });
}

void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertIndices<Pixels32>(source, destination, count, palette, [](COLORREF32 c) { return PixelFormOf(c); });
}

void ConvertRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t destinationRowBytes,
                 const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h) {
  ConvertRowsThrough(*PixelConverterTableOf(kFormat8), d, dx, dy, destinationRowBytes, s, sx, sy, w, h);
}

}  // namespace qvx::pixel::p8
