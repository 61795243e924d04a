// DIBs of 1 and 4 bits a pixel are loaded as 8-bit ones, whose colour table
// keeps the target's colours and takes the DIB's own from entry 10 on.
#pragma once

#include <windows.h>

#include <cstdint>

#include "surfaces/memory/dib_layout.h"

namespace qvx::lib {

// The first entry of an 8-bit table that holds the colours of an expanded DIB.
inline constexpr std::uint8_t kExpandedColorBase = 10;

// Fills `out` with an 8-bit packed DIB made from a 1- or 4-bit one (`bits`
// null: they follow its colour table): its header with bit count 8 and no
// image size or colour counts, a table of 256 entries that is `base` with
// the DIB's colours copied over entries 10 onward, and rows where a 4-bit
// index k becomes k + 10 except 0, which stays 0, and a 1-bit index b
// becomes b + 10. Returns 0, SurfaceErrorInvalid for sizes that no block
// holds, or LibErrorNoMemory.
std::uint32_t ExpandToEightBits(const BITMAPINFO& info, const void* bits, const RGBQUAD* base, PackedDibBlock& out);

}  // namespace qvx::lib
