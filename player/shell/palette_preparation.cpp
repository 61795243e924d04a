#include "shell/palette_preparation.h"

#include <cstring>

#include "qvx/media_app.h"
#include "shell/program_state.h"

struct MediaApp;
// The mode's palette as a LOGPALETTE: in the 8-bit mode without an
// application, the default palette whose static entries are the screen's.
QVXS2_API std::int32_t GetModePaletteEntries(LOGPALETTE* buffer, std::int32_t mode, MediaApp* app);
// Takes the GDI palette as the application object's palette and selects it
// into its windows.
QVXS2_API void RealizeMediaAppPalette(MediaApp* app, HPALETTE gdiPalette);

namespace qvx::player {

void PreparePalette(PALETTEENTRY* destination, const PALETTEENTRY* source) {
  if (destination != source) std::memcpy(destination, source, sizeof(PALETTEENTRY) * kPaletteEntries);
  Palette256 screen{};
  if (GetModePaletteEntries(reinterpret_cast<LOGPALETTE*>(&screen), kMode8Bit, nullptr) == kPaletteEntries) {
    for (int i = 0; i < kStaticEntries; ++i) {
      const int last = kPaletteEntries - 1 - i;
      destination[i] = screen.entries[i];
      destination[last] = screen.entries[last];
      destination[i].peFlags = 0;
      destination[last].peFlags = 0;
    }
  }
  for (int i = kStaticEntries; i < kPaletteEntries - kStaticEntries; ++i) {
    PALETTEENTRY& entry = destination[i];
    entry.peFlags = PC_NOCOLLAPSE;
    if (entry.peRed == 0 && entry.peGreen == 0 && entry.peBlue == 0) entry.peRed = 8;
  }
}

void RealizeProgramPalette(const LOGPALETTE& palette) {
  HPALETTE handle = CreatePalette(&palette);
  if (!handle) return;
  RuntimeGlobals& globals = Globals();
  RealizeMediaAppPalette(globals.mediaApp, handle);
  if (globals.palette) DeleteObject(globals.palette);
  globals.palette = handle;
}

}  // namespace qvx::player
