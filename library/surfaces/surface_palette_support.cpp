/*
 * Reads palette entries as 32-bit words and passes whole-surface index translation to the 8-bit
 * pixel routine.
 */
#include "surfaces/surface_palette_support.h"

#include "pixel/pixel8.h"
#include "palettes/shared_palette.h"

namespace qvx::lib {

std::uint32_t PaletteEntryWord(const SharedPalette* palette, std::uint32_t index) {
  if (!palette || index > 255) return 0;
  const PALETTEENTRY& e = palette->entries[index];
  // Red 0x12, green 0x34, blue 0x56 and flags 0 give 0x00563412, the byte order of a COLORREF.
  return static_cast<std::uint32_t>(e.peRed) | static_cast<std::uint32_t>(e.peGreen) << 8 |
         static_cast<std::uint32_t>(e.peBlue) << 16 | static_cast<std::uint32_t>(e.peFlags) << 24;
}

void TranslateIndices(SurfaceDescriptor& surface, const std::uint8_t* table) {
  qvx::pixel::RemapIndicesRoutine(&surface, surface.rowStep, surface.width, surface.height, table);
}

}  // namespace qvx::lib
