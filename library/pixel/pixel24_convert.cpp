// Conversion of 24-bit pixels into the other depths: the converters of
// 24-bit sources, which op 11 of the 24-bit row runs; and the choice of
// its alpha kernel.
#include "pixel/pixel24.h"
#include "pixel/pixel_format.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel::p24 {

namespace {

// Each pixel's COLORREF through `convert`, stored in the destination format.
template <class F, class Convert>
void ConvertColours(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, Convert convert) {
  for (std::int32_t i = 0; i < count; ++i) {
    F::Store(destination + F::kBytes * i, convert(ColorrefOfPixel(Pixels24::Load(source + 3 * i))));
  }
}

}  // namespace

RectKernel AlphaKernelFor(const SurfaceDescriptor*) { return Kernels().alpha24; }

void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette) {
  ConvertColours<Pixels8>(source, destination, count, [palette](COLORREF32 c) {
    return static_cast<std::uint32_t>(GetNearestPaletteIndex(palette, c));
  });
}

void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertColours<Pixels16>(source, destination, count, [](COLORREF32 c) { return PackNonBlack<Layout555>(c); });
}

void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  ConvertColours<Pixels16>(source, destination, count, [](COLORREF32 c) { return PackNonBlack<Layout565>(c); });
}

void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) Store32(destination + 4 * i, Pixels24::Load(source + 3 * i));
}

}  // namespace qvx::pixel::p24
