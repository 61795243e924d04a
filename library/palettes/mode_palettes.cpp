// Palettes by depth mode: what a window or an image of a given mode draws
// with when it has palette indexes, and how a colour becomes one of them.
#include <cstring>

#include "app/media_app.h"
#include "palettes/default_palettes.h"
#include "palettes/palette_records.h"

namespace {

constexpr std::int32_t kPaletteMode = 3;  // 8-bit palette

constexpr bool ModeHasNoPalette(std::int32_t mode) { return mode == 4 || mode == 6 || mode == 7 || mode == 8; }

// In mode 3 an application draws with its own palette.
const SharedPalette* ApplicationPalette(const MediaApp* app) { return app ? app->palette : nullptr; }

const LOGPALETTE* ModePalette(std::int32_t mode, const MediaApp* app) {
  if (mode == kPaletteMode) {
    if (const SharedPalette* own = ApplicationPalette(app)) return qvx::lib::AsLogPalette(own);
  }
  return qvx::lib::DefaultPalette(mode);
}

COLORREF ColorOf(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

// The entry among [from, from + count) nearest to the colour, when it is the
// colour exactly.
std::int32_t ExactStaticIndex(const PALETTEENTRY* entries, std::int32_t from, COLORREF color) {
  const std::int32_t index = from + qvx::lib::FindNearestPaletteEntry(entries + from, 10, color);
  return ColorOf(entries[index]) == (color & 0xFFFFFF) ? index : -1;
}

}  // namespace

std::int32_t GetModePaletteEntries(LOGPALETTE* buffer, std::int32_t mode, MediaApp* app) {
  const LOGPALETTE* palette = ModePalette(mode, app);
  if (!palette) return 0;
  const std::int32_t count = palette->palNumEntries;
  if (buffer) {
    buffer->palVersion = palette->palVersion;
    buffer->palNumEntries = palette->palNumEntries;
    PALETTEENTRY* out = buffer->palPalEntry;
    const PALETTEENTRY* in = palette->palPalEntry;
    for (std::int32_t i = 0; i < count; ++i) out[i] = PALETTEENTRY{in[i].peRed, in[i].peGreen, in[i].peBlue, 0};
  }
  return count;
}

COLORREF GetModePaletteColor(MediaApp* app, std::int32_t mode, std::int32_t index) {
  const LOGPALETTE* palette = ModePalette(mode, app);
  if (!palette || index < 0 || index >= palette->palNumEntries) return 0;
  return ColorOf(palette->palPalEntry[index]);
}

std::int32_t GetModeNearestIndex(MediaApp* app, std::int32_t mode, COLORREF color) {
  if (ModeHasNoPalette(mode)) return -1;
  if ((color >> 24) == 1) return static_cast<std::int32_t>(color & 0xFFFF);  // PALETTEINDEX(n)
  const LOGPALETTE* palette = ModePalette(mode, app);
  if (!palette) return -1;
  const PALETTEENTRY* entries = palette->palPalEntry;
  if (mode == kPaletteMode) {
    // The screen's own colours are preferred where they match exactly.
    if (const std::int32_t low = ExactStaticIndex(entries, 0, color); low >= 0) return low;
    if (const std::int32_t high = ExactStaticIndex(entries, qvx::lib::kStaticHighStart, color); high >= 0) return high;
  }
  return qvx::lib::FindNearestPaletteEntry(entries, palette->palNumEntries, color);
}

std::int32_t GetMediaAppBlackIndex(MediaApp* app) {
  constexpr std::int32_t kWithoutApplication = 4;
  // The application's black index is its palette's.
  const SharedPalette* palette = ApplicationPalette(app);
  return palette ? palette->blackIndex : kWithoutApplication;
}

HPALETTE CreateStaticPalette(const void* source) {
  qvx::lib::LogPaletteOf<256>& palette = qvx::lib::DefaultPalette256();
  if (source) {
    const auto* colors = static_cast<const std::uint8_t*>(source) + 40;
    constexpr std::int32_t kBetween = qvx::lib::kStaticHighStart - qvx::lib::kStaticLowEnd;
    for (std::int32_t i = 0; i < kBetween; ++i) {
      PALETTEENTRY& entry = palette.entries[qvx::lib::kStaticLowEnd + i];
      std::memcpy(&entry, colors + 4 * i, sizeof entry);
      entry.peFlags = PC_NOCOLLAPSE;
    }
  }
  return CreatePalette(palette.AsLogPalette());
}

namespace qvx::lib {

std::int32_t GetModePaletteRGBQuads(RGBQUAD* buffer, std::int32_t mode, MediaApp* app) {
  const LOGPALETTE* palette = ModePalette(mode, app);
  if (!palette) return 0;
  if (buffer) PaletteEntriesToRGBQuads(palette->palPalEntry, buffer, palette->palNumEntries);
  return palette->palNumEntries;
}

}  // namespace qvx::lib
