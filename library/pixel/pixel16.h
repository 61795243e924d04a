// What is the 15- and 16-bit depths' own: one 16-bit word per pixel, 5-5-5
// (bit 15 unused) or 5-6-5. The two rows are otherwise the shared templates
// (routine_table.cpp), over the layout's Pack and Expand where they convert
// colours. They share the members whose work does not depend on the layout;
// a shared member that must know it reads the depth of a descriptor, as
// each says below.
#pragma once

#include <cstdint>

#include "pixel/pixel_rows.h"
#include "pixel/routine_table.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel::p16 {

// Op 3's kernel through the alpha plane: 5-6-5 when the source's depth is
// 16, else 5-5-5.
RectKernel AlphaKernelFor(const SurfaceDescriptor* s);
// Op 4: the inks of the source's layout (5-6-5 when its depth is 16).
void BlitTransparentInk(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, const SurfaceDescriptor* s,
                        std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h, std::int32_t ink,
                        qvx::Word parameter);
// Op 10: packs both colours by the surface's layout (5-6-5 when its depth is 16).
void ReplaceColor(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t rowBytes, std::uint32_t newColour, std::uint32_t oldColour);
// Op 11: the 15-bit converters when the source's depth is 15, else the 16-bit ones.
void ConvertRows(SurfaceDescriptor* d, std::int32_t dx, std::int32_t dy, std::int32_t destinationRowBytes,
                 const SurfaceDescriptor* s, std::int32_t sx, std::int32_t sy, std::int32_t w, std::int32_t h);

// Converters of 15-bit sources (the PixelConverterTable of format 1)...
void Convert15To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void Convert15To16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert15To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert15To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
// ... and of 16-bit sources (format 2).
void Convert16To8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void Convert16To15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert16To24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void Convert16To32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p16
