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

inline const LOGPALETTE* AsLogPalette(const SharedPalette* palette) {
  return reinterpret_cast<const LOGPALETTE*>(palette);
}

}  // namespace qvx::lib
