// The palette services that surfaces use: counted references to shared
// palettes and the nearest-index lookup. Kept together so that surfaces reach
// the palette code in one place.
#pragma once

#include <cstdint>

#include "qvx/surface_descriptor.h"

namespace qvx::lib {

// One more reference; returns the argument (null allowed).
SharedPalette* AddPaletteReference(SharedPalette* palette);
// One reference less; null allowed.
void ReleasePaletteReference(SharedPalette* palette);
// The calling thread's default 256-entry palette with one more reference, or null.
SharedPalette* ReferenceScreenPalette();
std::int32_t NearestPaletteIndex(SharedPalette* palette, COLORREF32 colour);

}  // namespace qvx::lib
