// Making, comparing and freeing SharedPalette records; which thread lists
// them is palette_threads.cpp's business.
#pragma once

#include "palettes/shared_palette.h"

namespace qvx::lib {

// A new record of the colours of a 256-entry LOGPALETTE: flags cleared, pure
// black in entries 1..255 stored as (8,0,0), its black index found, one
// reference, no cache, no GDI palette. Null when memory is short.
SharedPalette* NewSharedPalette(const LOGPALETTE& palette);
// Frees the cache, the GDI palette and the record.
void FreeSharedPalette(SharedPalette* palette);

// The same red, green and blue; flags do not count.
inline bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

}  // namespace qvx::lib
