// The palette operations of 8-bit surfaces; other depths answer 0 where a
// result is expected. Pixels follow a palette change only when asked, by an
// index translation that keeps index 0 (black, the transparent colour of
// temporary surfaces) where it is.
#include <algorithm>

#include "qvx/surface_implementation.h"
#include "palettes/palette_records.h"
#include "palettes/palette_references.h"
#include "palettes/shared_palette.h"
#include "surfaces/memory/surface_memory.h"
#include "surfaces/surface_palette_support.h"

namespace lib = qvx::lib;

namespace {

// BuildPaletteRemap tests only whether the low 16 bits of its flags are zero, so any non-zero
// value there has this effect.
constexpr std::uint32_t kKeepIndexZero = 1;

// Pixels holding indices of `from` get the nearest indices of `to`.
void RemapPixels(cSurfaceImplementation& surface, const SharedPalette* to, const SharedPalette* from) {
  if (!lib::HasPlainPixels(surface)) return;
  std::uint8_t table[256];
  // A 0 also means that the two palettes match, in which case the pixels are already right and
  // stay untouched.
  if (!BuildPaletteRemap(table, lib::AsLogPalette(to), lib::AsLogPalette(from), kKeepIndexZero)) return;
  const lib::SurfaceLock lock(&surface);
  if (lock) lib::TranslateIndices(surface, table);
}

}  // namespace

// Every return of 0 comes before the first write, so the table is then unchanged. On success only
// the first fromCount elements are filled, and a caller with a shorter source palette must not
// rely on the rest.
qvx::Bool32 BuildPaletteRemap(std::uint8_t* table, const LOGPALETTE* to, const LOGPALETTE* from, std::uint32_t flags) {
  if (!table || !to || !from) return 0;
  const std::int32_t toCount = std::min<std::int32_t>(to->palNumEntries, 256);
  const std::int32_t fromCount = std::min<std::int32_t>(from->palNumEntries, 256);
  if (toCount == 256 && fromCount == 256) {
    const bool same = std::equal(to->palPalEntry, to->palPalEntry + 256, from->palPalEntry, lib::SameColor);
    if (same) return 0;
  }
  if (toCount == 0) return 0;
  const PALETTEENTRY* target = to->palPalEntry;
  for (std::int32_t i = 0; i < fromCount; ++i) {
    const PALETTEENTRY& e = from->palPalEntry[i];
    const COLORREF colour = RGB(e.peRed, e.peGreen, e.peBlue);
    // Index 0 searches the whole target, so it can land on 0 again. A target with one entry has
    // nothing beyond 0 to search.
    if ((flags & 0xFFFF) == 0 || i == 0 || toCount == 1) {
      table[i] = static_cast<std::uint8_t>(lib::FindNearestPaletteEntry(target, toCount, colour));
    } else {
      // The search skips target entry 0, so its result is one too low: a match at offset 4 is
      // index 5. No other source index can therefore become 0.
      table[i] = static_cast<std::uint8_t>(1 + lib::FindNearestPaletteEntry(target + 1, toCount - 1, colour));
    }
  }
  return 1;
}

qvx::Bool32 cSurfaceImplementation::SetPalette(SharedPalette* newPalette, qvx::Bool32 remap) {
  // This test precedes the depth test, so setting the palette already held succeeds at any depth.
  if (newPalette == palette) return 1;
  if (depth != 8) return 0;
  if (remap == 1 && width > 0 && height > 0) {
    // Without an old palette the pixel indices have no colours to translate from, so the call
    // fails with nothing changed.
    if (!palette) return 0;
    // Must run before the palette is replaced, because the old entries give the pixels their
    // colours. Its outcome is not reported, and the new palette is set regardless.
    if (newPalette) RemapPixels(*this, newPalette, palette);
  }
  SharedPalette* previous = palette;
  palette = lib::AddPaletteReference(newPalette);
  lib::ReleasePaletteReference(previous);
  return 1;
}

qvx::Bool32 cSurfaceImplementation::SetPaletteFromLogPalette(const LOGPALETTE* log, qvx::Bool32 remap) {
  if (!log) return 0;
  SharedPalette* shared = AcquireSharedPalette(log);
  if (!shared) return 0;
  const qvx::Bool32 result = SetPalette(shared, remap);
  // SetPalette takes a reference of its own, so the one acquired here is given back whether it
  // succeeded or not.
  lib::ReleasePaletteReference(shared);
  return result;
}

qvx::Bool32 cSurfaceImplementation::SetPaletteFromSurface(cSurfaceImplementation* other, qvx::Bool32 remap) {
  if (!other || other->depth != 8 || !other->palette) return 0;
  return SetPalette(other->palette, remap);
}

// The reverse case of SetPalette: the surface keeps its palette, and pixels written as indices of
// another palette are translated to it.
void cSurfaceImplementation::RemapToPalette(SharedPalette* indicesOf) {
  if (depth != 8 || !palette || !indicesOf || indicesOf == palette) return;
  RemapPixels(*this, palette, indicesOf);
}

// Pixels can hold any byte value, so the table needs 256 elements.
void cSurfaceImplementation::RemapIndices(const std::uint8_t* table) {
  if (depth != 8 || !table || !lib::HasPlainPixels(*this)) return;
  const lib::SurfaceLock lock(this);
  if (lock) lib::TranslateIndices(*this, table);
}

std::int32_t cSurfaceImplementation::GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count) {
  if (!palette) return 0;
  const std::int32_t available = palette->entryCount;
  // A null buffer asks for the number of entries, before first and count are looked at.
  if (!entries) return available;
  if (first < 0 || first >= available) return 0;
  // With 256 entries, first 250 and count 10 copy 6; a negative count copies none.
  const std::int32_t copied = std::clamp(count, 0, available - first);
  std::copy_n(palette->entries + first, copied, entries);
  return count;
}

// LOGPALETTE declares a single entry, so the caller must allocate room for entryCount of them.
std::int32_t cSurfaceImplementation::GetLogPalette(LOGPALETTE* log) {
  if (!palette || !log) return 0;
  log->palVersion = palette->version;
  log->palNumEntries = palette->entryCount;
  return GetPaletteEntries(log->palPalEntry, 0, palette->entryCount);
}

std::int32_t cSurfaceImplementation::GetNearestColorIndex(COLORREF32 colour) {
  return palette ? lib::NearestPaletteIndex(palette, colour) : 0;
}

COLORREF32 cSurfaceImplementation::GetPaletteColor(std::int32_t index) {
  if (!palette || index < 0 || index >= palette->entryCount) return 0;
  // The mask drops the entry's flag byte, leaving a plain colour.
  return lib::PaletteEntryWord(palette, static_cast<std::uint32_t>(index)) & 0x00FFFFFF;
}

// blackIndex is picked from 1 to 255, so it never names index 0, which temporary surfaces use as
// transparent.
std::int32_t cSurfaceImplementation::GetBlackIndex() { return palette ? palette->blackIndex : 4; }
