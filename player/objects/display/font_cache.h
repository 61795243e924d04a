// GDI fonts for the built-in text-like objects, made once per font of the
// application's font bank and kept in two tables of eight (fonts asked
// with the smoothing bit are made without antialiasing: the library
// smooths such text itself).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

struct FontCacheEntry {
  std::int32_t number;    // of the font bank, 0 empty
  std::int32_t useCount;  // raised at every hit, never lowered
  HFONT font;
};
QVX_ASSERT_SIZE_I686(FontCacheEntry, 12);
inline constexpr int kFontCacheSize = 8;

// The bank font's GDI font; the stock system font for 0 or a font that
// cannot be made (nothing is cached then). With the table full, the entry
// with the lowest use count gives way, the last one first among equals,
// and one used once at once.
HFONT GetCachedFont(std::int32_t number, bool smoothing);
// Deletes that font of the table and empties its entry; 0 does nothing.
void ReleaseCachedFont(bool smoothing, std::int32_t number);
// Every font of both tables, as the next frame's banks are loaded.
void ReleaseAllCachedFonts();

// The table of the flag, for tests.
const FontCacheEntry* CachedFonts(bool smoothing);

}  // namespace qvx::player
