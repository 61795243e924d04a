// SharedPalette records: normalised colours, the sharing rule, references and
// the GDI palette made on request.
#include <atomic>

#include "qvx/memory.h"
#include "palettes/default_palettes.h"
#include "palettes/palette_records.h"

namespace {

// (0,0,0) is the transparent colour of temporary surfaces, so outside entry 0
// a palette never holds it; (8,0,0) stands in for it.
constexpr PALETTEENTRY kStandInBlack{8, 0, 0, 0};

bool IsPureBlack(const PALETTEENTRY& e) { return e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0; }
bool IsStandInBlack(const PALETTEENTRY& e) { return e.peRed == 8 && e.peGreen == 0 && e.peBlue == 0; }
bool IsBlackOrStandIn(const PALETTEENTRY& e) { return IsPureBlack(e) || IsStandInBlack(e); }

bool SameColorAt(int index, const PALETTEENTRY& a, const PALETTEENTRY& b) {
  if (qvx::lib::SameColor(a, b)) return true;
  return index != 0 && IsBlackOrStandIn(a) && IsBlackOrStandIn(b);
}

std::atomic_ref<std::int32_t> ReferenceCount(SharedPalette* palette) {
  return std::atomic_ref<std::int32_t>(palette->referenceCount);
}

}  // namespace

namespace qvx::lib {

bool SamePaletteColors(const PALETTEENTRY* a, const PALETTEENTRY* b) {
  if (!SameColorAt(10, a[10], b[10])) return false;  // differs here first in practice
  for (int i = 0; i < 256; ++i) {
    if (!SameColorAt(i, a[i], b[i])) return false;
  }
  return true;
}

SharedPalette* NewSharedPalette(const LOGPALETTE& palette) {
  SharedPalette* record = nullptr;
  if (!AllocateBlock(1, record)) return nullptr;
  record->version = kPaletteVersion;
  record->entryCount = 256;
  const PALETTEENTRY* source = palette.palPalEntry;
  for (int i = 0; i < 256; ++i) {
    record->entries[i] = PALETTEENTRY{source[i].peRed, source[i].peGreen, source[i].peBlue, 0};
    if (i != 0 && IsPureBlack(record->entries[i])) record->entries[i] = kStandInBlack;
  }
  record->colorCache = nullptr;
  record->gdiPalette = nullptr;
  // Index 0 belongs to black itself; drawing "black" on a palette uses the
  // darkest of the others.
  record->blackIndex = 1 + FindNearestPaletteEntry(record->entries + 1, 255, RGB(0, 0, 0));
  record->referenceCount = 1;
  return record;
}

void FreeSharedPalette(SharedPalette* palette) {
  if (!palette) return;
  FreeBlock(palette->colorCache);
  if (palette->gdiPalette) DeleteObject(palette->gdiPalette);
  FreeBlock(palette);
}

}  // namespace qvx::lib

SharedPalette* AddSharedPaletteReference(SharedPalette* palette) {
  if (palette) ReferenceCount(palette).fetch_add(1);
  return palette;
}

HPALETTE GetSharedPaletteHandle(SharedPalette* palette) {
  if (!palette) return nullptr;
  if (!palette->gdiPalette) {
    qvx::lib::LogPaletteOf<256> copy{qvx::lib::kPaletteVersion, 256, {}};
    for (int i = 0; i < 256; ++i) {
      copy.entries[i] = palette->entries[i];
      const bool between = i >= qvx::lib::kStaticLowEnd && i < qvx::lib::kStaticHighStart;
      copy.entries[i].peFlags = between ? PC_NOCOLLAPSE : 0;
    }
    palette->gdiPalette = CreatePalette(copy.AsLogPalette());
  }
  return palette->gdiPalette;
}
