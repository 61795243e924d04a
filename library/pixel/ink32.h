// The row of the plain 32-bit blend and the MMX routines of the 32-bit blend
// (code 1); every other entry of the 32-bit MMX ink set is the plain routine.
#pragma once

#include <cstdint>

#include "pixel/ink.h"

namespace qvx::pixel::p32::ink {

// The plain blend's row, four pixels at a time.
void BlendRowPlain(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n);

void SetupBlendMmx(InkContext* c);
void BlendRowMmx(InkContext* c, const std::uint8_t* s, std::uint8_t* d, std::int32_t n);
void BlendFillMmx(InkContext* c, std::uint8_t* d, std::int32_t n);

}  // namespace qvx::pixel::p32::ink
