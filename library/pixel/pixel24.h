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

namespace qvx::pixel::p24 {

// Converters of 24-bit sources (the PixelConverterTable of format 3).
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo32(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p24
