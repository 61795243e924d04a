// The rows of the 32-bit blend (code 1), plain and MMX, four pixels at a
// time.
#pragma once

#include <cstdint>

#include "pixel/ink.h"

namespace qvx::pixel::p32::ink {

// The plain blend's row, four pixels at a time.
void BlendRowPlain(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n);
// The MMX blend's row: the colour of the plain blend for every k from 0 to
// 128, the source's fourth byte.
void BlendRowMmx(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n);

}  // namespace qvx::pixel::p32::ink
