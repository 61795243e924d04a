// The built-in palettes of the depth modes, process-wide. Thread registration
// copies the screen's static colours into them, and CreateStaticPalette
// replaces the 236 colours between the static ones.
#pragma once

#include <windows.h>

#include <cstdint>

#include "palettes/log_palette.h"

namespace qvx::lib {

inline constexpr std::int32_t kStaticLowEnd = 10;      // entries 0..9 are the screen's
inline constexpr std::int32_t kStaticHighStart = 246;  // and so are 246..255

// The default palette of a DepthMode, null for the modes without one.
LOGPALETTE* DefaultPalette(std::int32_t mode);
LogPaletteOf<256>& DefaultPalette256();
LogPaletteOf<16>& DefaultPalette16();

// Colours of a screen: 1 << (bits per pixel x planes) when its raster
// capabilities include a palette, else 0; also 0 when the product reaches 32
// bits, where the shift would not be defined.
std::uint32_t PaletteScreenColorCount(int rasterCaps, int bitsPerPixel, int planes);
// Takes a palette screen's system entries into the defaults: all 16 of a
// 16-colour screen, the 20 static ones of a 256-colour screen; flags 0.
void AdoptSystemPaletteEntries(std::uint32_t colorCount, const PALETTEENTRY* system);

}  // namespace qvx::lib
