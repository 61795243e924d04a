// The conversion state of a filter object, shared by the base's helpers.
#pragma once

#include <windows.h>

#include <cstddef>

#include "qvx/filter_impl.h"

namespace qvx::lib {

// A LOGPALETTE with room for 256 entries.
inline constexpr std::size_t kFilterPaletteBytes = 4 + 4 * 256;

// A zeroed 256-entry palette block; false without memory.
bool AllocatePalette(LOGPALETTE*& palette);
// Frees every buffer of the conversion; the output depth stays.
void DropConversion(FilterConversion& conversion);

}  // namespace qvx::lib
