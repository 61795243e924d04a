// What is the 32-bit depth's own: setting a pixel, its converters, and (in
// alpha32.h) its two alpha blends. Blue, green and red in bytes 0-2; the
// fourth byte is carried, zeroed or compared as each routine says, never
// read as a colour or an opacity. The 32-bit rows are otherwise the shared
// templates (routine_table.cpp).
#pragma once

#include <cstdint>

#include "pixel/routine_table.h"

namespace qvx::pixel::p32 {

// Op 0: only the three colour bytes; the fourth byte stays as it was.
void SetPixel(SurfaceDescriptor* d, std::int32_t x, std::int32_t y, COLORREF32 colour);

// Converters of 32-bit sources (the PixelConverterTable of format 4).
void ConvertTo8(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette* palette);
void ConvertTo15(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo16(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);
void ConvertTo24(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*);

}  // namespace qvx::pixel::p32
