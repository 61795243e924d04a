// What is the 8-bit depth's own: a pixel is an index into the surface's
// SharedPalette, so setting a colour, replacing one, mixing two and handing
// one to a callback go through palettes. The 8-bit rows are otherwise the
// shared templates (routine_table.cpp); the palette mixes below are their
// hooks. Also the routines that the surface classes and the image bank call
// directly.
#pragma once

#include <windows.h>

#include <cstdint>

#include "pixel/channel_math.h"
#include "pixel/palette_lookup.h"
#include "pixel/routine_table.h"

namespace qvx::pixel::p8 {

// Op 0. Bit 24 set: the low byte is the index; otherwise the COLORREF's nearest index.
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);
// Op 10: ReplaceColorRoutine8, taking indices; the row-bytes argument of the
// other depths plays no part.
void ReplaceColorEntry(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       std::int32_t rowBytes, std::uint32_t newIndex, std::uint32_t oldIndex);

// A partial alpha mixes two colours and maps the mix to the nearest index of
// the destination's palette through its cache.
inline std::uint32_t MixToIndex(SharedPalette* destination, COLORREF32 s, COLORREF32 d, std::uint32_t a) {
  return CachedNearestIndex(destination->entries, destination->colorCache, AlphaMix(s, d, a));
}

// Op 3 with an alpha plane, on the palette rows: the source index is
// coloured by the source's palette, the destination's by its own; a partial
// alpha's mix maps into the destination's palette through its cache.
void AlphaBlit(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s, std::int32_t sx,
               std::int32_t sy, std::int32_t w, std::int32_t h);

// The callback blits' colours: both indices are coloured by the
// destination's palette; the callback's colour goes back through the
// palette's own nearest-index lookup.
struct PaletteColours {
  explicit PaletteColours(const SurfaceDescriptor* d) : palette(d->palette) {}
  COLORREF32 Destination(std::uint32_t index) const { return PaletteColor(palette->entries, index); }
  COLORREF32 Source(std::uint32_t index) const { return PaletteColor(palette->entries, index); }
  std::uint32_t Store(COLORREF32 colour) const {
    return static_cast<std::uint32_t>(GetNearestPaletteIndex(palette, colour));
  }
  SharedPalette* palette;
};

// Converters of 8-bit sources (the PixelConverterTable of format 0), through
// the source's palette.
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);

}  // namespace qvx::pixel::p8

// Called directly by the surface classes and the image bank, not through the row.
namespace qvx::pixel {

// Replaces every index `oldIndex` of the w x h rectangle at (x, y) by `newIndex`.
void ReplaceColorRoutine8(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          std::uint32_t newIndex, std::uint32_t oldIndex);
// Replaces every index i of the w x h rectangle at (0, 0) by table[i]; a null
// table does nothing. Rows advance by `rowStep`.
void RemapIndicesRoutine(SurfaceDescriptor* d, std::int32_t rowStep, std::int32_t w, std::int32_t h,
                         const std::uint8_t* table);
// 16-colour image data into 8-bit rows of (w + 1) & ~1 bytes, written one
// after another: values 0-7 stay, 8-15 become 248-255. With `mask`, the mask
// that follows the image data stores index 0 where its bit is set and turns
// a stored 0 into `substitute` where it is clear, so opaque black stays
// opaque.
// Planar: per row four bit planes of ((w + 15) & ~15) / 8 bytes, leftmost
// pixel in bit 7; the mask is one such plane per row.
void ConvertPlanar16To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                        qvx::Bool32 mask, std::uint8_t substitute);
// Packed: rows of ((w + 3) & ~3) / 2 bytes, high nibble first; the mask has
// the same layout, and the top bit of a pixel's nibble is its mask bit.
void ConvertPacked4To8(std::uint8_t* destination, const std::uint8_t* source, std::int32_t w, std::int32_t h,
                       qvx::Bool32 mask, std::uint8_t substitute);

}  // namespace qvx::pixel
