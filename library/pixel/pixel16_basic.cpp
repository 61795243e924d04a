// 15- and 16-bit set and get pixel, fill, mirror, colour replacement, pixel
// fetch and row stretch.
#include "pixel/pixel16.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rows.h"
#include "pixel/stretch_row.h"

namespace qvx::pixel::p16 {

namespace {

// Single-pixel, fill, mirror, recolour, fetch and stretch operations on surfaces of 16-bit words.
// Colours pass through a layout's Pack on the way in and its Expand on the way out; the functions
// whose names end in 15 or 16 fix that layout at compile time, while ReplaceColor picks it from
// the descriptor's depth. Mirroring, fetching and stretching move raw words, so one function
// serves both layouts. No coordinate is checked here before it is handed on.
template <class L>
void SetPixelOf(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  Pixels16::Store(d->PixelAddress(x, y), L::Pack(colour));
}

// Returns the expanded colour, not the stored word. A channel keeps five bits (six for green in
// 5-6-5), so a colour read back can differ from the one that was set.
template <class L>
std::uint32_t GetPixelOf(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return L::Expand(Pixels16::Load(d->PixelAddress(x, y)));
}

}  // namespace

void SetPixel15(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  SetPixelOf<Layout555>(d, x, y, colour);
}
void SetPixel16(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour) {
  SetPixelOf<Layout565>(d, x, y, colour);
}
std::uint32_t GetPixel15(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return GetPixelOf<Layout555>(d, x, y);
}
std::uint32_t GetPixel16(const SurfaceDescriptor* d, std::int32_t x, std::int32_t y) {
  return GetPixelOf<Layout565>(d, x, y);
}

// Each fill packs by its own layout, whatever the descriptor's depth says.
void Fill15(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
            std::int32_t h, std::uint32_t colour) {
  // Packing happens once, before the rows, so the fill only repeats a finished word.
  FillRowsOf<Pixels16>(d, x, y, rowStep, w, h, Layout555::Pack(colour));
}
void Fill16(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
            std::int32_t h, std::uint32_t colour) {
  FillRowsOf<Pixels16>(d, x, y, rowStep, w, h, Layout565::Pack(colour));
}

void MirrorRows(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t rowStep, std::int32_t w,
                std::int32_t h) {
  MirrorRowsOf<Pixels16>(d, x, y, rowStep, w, h);
}

void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour) {
  // Any depth other than 16 is taken as 5-5-5.
  const bool is565 = d->depth == 16;
  const std::uint32_t oldValue = is565 ? Layout565::Pack(oldColour) : Layout555::Pack(oldColour);
  const std::uint32_t newValue = is565 ? Layout565::Pack(newColour) : Layout555::Pack(newColour);
  // The match is on packed words, so every pixel whose colour packs to the same word as oldColour
  // is replaced, not just exact 24-bit matches.
  ReplaceRowsOf<Pixels16>(d, x, y, w, h, rowBytes, newValue, [oldValue](std::uint32_t raw) { return raw == oldValue; });
}

// Steps the caller's pointer past the word it returns, so repeated calls walk along a row; at
// least two bytes must be readable at the position.
std::uint32_t FetchPixel(const std::uint8_t** position) {
  const std::uint32_t value = Load16(*position);
  *position += 2;
  return value;
}

void StretchRow(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                std::int32_t destinationCount, std::uint32_t step) {
  // The template argument is the bytes per pixel, the only thing about the format the stretch is
  // told.
  StretchRowOf<2>(source, destination, sourceCount, destinationCount, step);
}

void StretchRowClipped(const std::uint8_t* source, std::uint8_t* destination, std::int32_t sourceCount,
                       std::int32_t destinationCount, std::uint32_t step, std::int32_t destinationX,
                       std::int32_t clipLeft, std::int32_t clipRight) {
  StretchRowClippedOf<2>(source, destination, sourceCount, destinationCount, step, destinationX, clipLeft,
                         clipRight);
}

}  // namespace qvx::pixel::p16
