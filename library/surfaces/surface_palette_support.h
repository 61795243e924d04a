// Palette work shared by the surface operations and the DIB surface.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_implementation.h"

namespace qvx::lib {

// Palette entry `index` read as a 32-bit value: red, green, blue, then the
// flag byte in bits 24-31. 0 without a palette, so a surface that has lost
// its palette reads black instead of faulting.
std::uint32_t PaletteEntryWord(const SharedPalette* palette, std::uint32_t index);

// Every index of the whole 8-bit surface (not only its clip rectangle)
// becomes table[index]. The caller holds the surface locked.
void TranslateIndices(SurfaceDescriptor& surface, const std::uint8_t* table);

}  // namespace qvx::lib
