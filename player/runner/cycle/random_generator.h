// The run header's random generator: a 16-bit seed stepped as
// seed * 31415 + 1, from which movements, events and extensions draw.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// A number in [0, n mod 65536); 0 when that is 0.
std::uint32_t NextRandom(RunHeader& header, std::int32_t n);

// The index of a randomly chosen set bit of the mask; 0 without drawing
// when no bit is set.
std::int32_t RandomBitOfMask(RunHeader& header, std::uint32_t mask);

// Their service-table forms, drawing from the current run header (0
// without one).
Word QVX_STDCALL RandomService(ObjectHeader* ignored, Word n, Word unused);
Word QVX_CDECL RandomBitOfMaskService(Word ignored, std::uint32_t mask);

}  // namespace qvx::player
