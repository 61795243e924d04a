/*
 * Forwards each call unchanged to the shared-palette functions, which do the counting, locking and
 * null checks.
 */
#include "palettes/palette_references.h"

#include "palettes/shared_palette.h"

namespace qvx::lib {

SharedPalette* AddPaletteReference(SharedPalette* palette) { return AddSharedPaletteReference(palette); }

void ReleasePaletteReference(SharedPalette* palette) {
  ReleaseSharedPalette(palette);
}

// Null when the calling thread is unregistered or lists no palettes.
SharedPalette* ReferenceScreenPalette() { return GetThreadScreenPalette(); }

std::int32_t NearestPaletteIndex(SharedPalette* palette, COLORREF32 colour) {
  return qvx::GetNearestPaletteIndex(palette, colour);
}

}  // namespace qvx::lib
