// 24-bit set and get pixel, fill, mirror, colour replacement, pixel fetch
// and row stretch.
#include "pixel/pixel24.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rows.h"
#include "pixel/stretch_row.h"

namespace qvx::pixel::p24 {

// Reads, writes, fills, mirrors, recolours and stretches 3-byte pixels, mostly by instantiating
// shared row templates. Colours arrive as COLORREFs and pass through PixelFormOf before they are
// stored or compared, and GetPixel goes back through ColorrefOfPixel. FetchPixel and the two
// stretch routines involve no COLORREF at all.
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  Pixels24::Store(d->PixelAddress(x, y), PixelFormOf(colour));
}

std::uint32_t GetPixel(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return ColorrefOfPixel(Pixels24::Load(d->PixelAddress(x, y)));
}

void Fill(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
          std::int32_t h, std::uint32_t colour) {
  FillRowsOf<Pixels24>(d, x, y, rowStep, w, h, PixelFormOf(colour));
}

void MirrorRows(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h) {
  MirrorRowsOf<Pixels24>(d, x, y, rowStep, w, h);
}

void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  // Converted once, outside the lambda, because the rows hand it raw values: COLORREF 0x0000FF,
  // red, has to be compared as 0xFF0000.
  const std::uint32_t oldValue = PixelFormOf(oldColour);
  ReplaceRowsOf<Pixels24>(d, x, y, w, h, rowBytes, PixelFormOf(newColour),
                          [oldValue](std::uint32_t raw) { return raw == oldValue; });
}

// Moves the caller's own pointer on by one pixel, so repeated calls walk along a row. No row end
// is known here, so the caller has to count the pixels.
std::uint32_t FetchPixel(const std::uint8_t** position) {
  const std::uint32_t value = Pixels24::Load(*position);
  *position += 3;
  return value;
}

// The template argument is the pixel size in bytes.
void StretchRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                std::int32_t destinationCount, std::uint32_t step) {
  StretchRowOf<3>(source, destination, sourceCount, destinationCount, step);
}

void StretchRowClipped(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                       std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                       std::int32_t clipLeft, std::int32_t clipRight) {
  StretchRowClippedOf<3>(source, destination, sourceCount, destinationCount, step, destinationX, clipLeft,
                         clipRight);
}

}  // namespace qvx::pixel::p24
