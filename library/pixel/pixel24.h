// What is the 24-bit depth's own: its converters. Three bytes blue, green,
// red per pixel; the raw value is B | G << 8 | R << 16, a COLORREF with red
// and blue exchanged, so it converts as a 32-bit pixel does (ColorrefOfPixel,
// PixelFormOf). The 24-bit rows are the shared templates
// (routine_table.cpp); their loops read all but the last pixel of a row as
// 4-byte words masked to 24 bits and the last one exactly, so no access
// passes a row's last byte.
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel::p24 {

// Op 3's kernel through the alpha plane: per channel (s x a + d x (256 -
// a)) >> 8 on raw values (AlphaMix), alpha 0 leaving the destination and
// 255 copying the source pixel.
RectKernel AlphaKernelFor(const SurfaceDescriptor* s);

// Converters of 24-bit sources (the PixelConverterTable of format 3).
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p24
