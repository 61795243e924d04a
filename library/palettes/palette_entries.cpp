// Palette entries copied out and converted between the GDI palette order
// (red, green, blue, flags) and the DIB colour-table order (blue, green, red, 0).
#include <algorithm>

#include "palettes/shared_palette.h"

void CopyPaletteEntries(const LOGPALETTE* palette, PALETTEENTRY* out, std::int32_t first, std::int32_t count) {
  if (!palette || !out || first < 0 || count <= 0) return;
  const std::int32_t available = static_cast<std::int32_t>(palette->palNumEntries) - first;
  const std::int32_t copied = std::min(count, available);
  const PALETTEENTRY* entries = palette->palPalEntry;
  for (std::int32_t i = 0; i < copied; ++i) out[i] = entries[first + i];
}

namespace qvx::lib {

void PaletteEntriesToRGBQuads(const PALETTEENTRY* entries, RGBQUAD* quads, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    quads[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  }
}

void RGBQuadsToPaletteEntries(const RGBQUAD* quads, PALETTEENTRY* entries, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    entries[i] = PALETTEENTRY{quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue, 0};
  }
}

}  // namespace qvx::lib
