#include "objects/display/font_cache.h"

#include <initializer_list>

#include "qvx/fonts.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Made without antialiasing.
constexpr BYTE kSmoothedQuality = NONANTIALIASED_QUALITY;

FontCacheEntry g_fonts[2][kFontCacheSize];

FontCacheEntry* TableOf(bool smoothing) { return g_fonts[smoothing ? 1 : 0]; }

HFONT SystemFont() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

HFONT MakeFont(std::int32_t number, bool smoothing) {
  FontInfoW info{};
  if (!GetFontInfoW(Globals().mediaApp, number, &info, 0)) return nullptr;
  if (smoothing) info.font.lfQuality = kSmoothedQuality;
  return CreateFontIndirectW(&info.font);
}

// Scanning from the last entry: the first used only once, else the lowest
// count, the higher index winning ties.
FontCacheEntry& Victim(FontCacheEntry* table) {
  FontCacheEntry* victim = &table[kFontCacheSize - 1];
  for (int i = kFontCacheSize - 1; i >= 0; --i) {
    if (table[i].useCount == 1) return table[i];
    if (table[i].useCount < victim->useCount) victim = &table[i];
  }
  return *victim;
}

void Empty(FontCacheEntry& entry) {
  if (entry.font) DeleteObject(entry.font);
  entry = FontCacheEntry{};
}

}  // namespace

HFONT GetCachedFont(std::int32_t number, bool smoothing) {
  if (number == 0) return SystemFont();
  FontCacheEntry* table = TableOf(smoothing);
  for (int i = 0; i < kFontCacheSize; ++i) {
    if (table[i].number == number) {
      ++table[i].useCount;
      return table[i].font;
    }
  }
  HFONT font = MakeFont(number, smoothing);
  if (!font) return SystemFont();
  FontCacheEntry* slot = nullptr;
  for (int i = 0; i < kFontCacheSize && !slot; ++i) {
    if (table[i].number == 0) slot = &table[i];
  }
  if (!slot) {
    slot = &Victim(table);
    Empty(*slot);
  }
  *slot = FontCacheEntry{number, 1, font};
  return font;
}

void ReleaseCachedFont(bool smoothing, std::int32_t number) {
  if (number == 0) return;
  FontCacheEntry* table = TableOf(smoothing);
  for (int i = 0; i < kFontCacheSize; ++i) {
    if (table[i].number == number) Empty(table[i]);
  }
}

// Every entry: one left behind a gap that a release made would keep a
// font number that the next frame's bank may give to another font.
void ReleaseAllCachedFonts() {
  for (bool smoothing : {false, true}) {
    FontCacheEntry* table = TableOf(smoothing);
    for (int i = 0; i < kFontCacheSize; ++i) Empty(table[i]);
  }
}

const FontCacheEntry* CachedFonts(bool smoothing) { return TableOf(smoothing); }

}  // namespace qvx::player
