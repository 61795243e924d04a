// The 8-bit palette an application brings, made to live beside the
// system's static colours.
#pragma once

#include <windows.h>

namespace qvx::player {

inline constexpr int kPaletteEntries = 256;
inline constexpr int kStaticEntries = 10;

// A logical palette of 256 entries.
// The LOGPALETTE version word of every palette the program makes.
inline constexpr WORD kLogicalPaletteVersion = 0x300;

struct Palette256 {
  WORD version;
  WORD count;
  PALETTEENTRY entries[kPaletteEntries];
};

// Copies the 256 entries unless both are the same; the first and last ten
// become the screen's static colours (when they can be read), the others
// are marked PC_NOCOLLAPSE and a pure black among them becomes red 8, so
// that no entry duplicates the static black.
void PreparePalette(PALETTEENTRY* destination, const PALETTEENTRY* source);

// Makes a system palette of the logical one, realises it in the library's
// application object and puts it in place of the program's previous one.
void RealizeProgramPalette(const LOGPALETTE& palette);

}  // namespace qvx::player
