// Palette work shared by the surface operations and the DIB surface.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_implementation.h"

namespace qvx::lib {

// The calling thread's shared palette of `count` entries, padded with black
// to the 256 entries every shared palette has (a count outside 0..256 is
// clamped); null when it cannot be made.
SharedPalette* AcquirePaddedPalette(const PALETTEENTRY* entries, std::int32_t count);

// Palette entry `index` read as a 32-bit value: red, green, blue, then the
// flag byte in bits 24-31. 0 without a palette, so a surface that has lost
// its palette reads black instead of faulting.
std::uint32_t PaletteEntryWord(const SharedPalette* palette, std::uint32_t index);

// Every index of the whole 8-bit surface (not only its clip rectangle)
// becomes table[index]. The caller holds the surface locked.
void TranslateIndices(SurfaceDescriptor& surface, const std::uint8_t* table);

}  // namespace qvx::lib
