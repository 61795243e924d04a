// Reference-counted 256-entry palettes shared per process and thread, with
// the 5-5-5 nearest-colour cache that the 8-bit pixel routines read.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/palettes.h"

struct SharedPalette {
  std::uint16_t version;     // 0x300
  std::uint16_t entryCount;  // 256
  PALETTEENTRY entries[256];  // flags bytes 0; entries 1..255 never pure black
  std::uint8_t* colorCache;   // null, or 32768 indexes by 5-5-5 key; 0 = not known yet
  HPALETTE gdiPalette;        // made on first request, owned
  std::int32_t blackIndex;    // the entry nearest to black among 1..255
  std::int32_t referenceCount;
};
QVX_ASSERT_SIZE_I686(SharedPalette, 1044);
QVX_ASSERT_OFFSET_I686(SharedPalette, colorCache, 1028);
QVX_ASSERT_OFFSET_I686(SharedPalette, blackIndex, 1036);
static_assert(offsetof(SharedPalette, version) == offsetof(LOGPALETTE, palVersion));
static_assert(offsetof(SharedPalette, entryCount) == offsetof(LOGPALETTE, palNumEntries));
static_assert(offsetof(SharedPalette, entries) == offsetof(LOGPALETTE, palPalEntry));

namespace qvx::lib {

// A shared palette begins with its LOGPALETTE: version, count, entries.
inline const LOGPALETTE* AsLogPalette(const SharedPalette* palette) {
  return reinterpret_cast<const LOGPALETTE*>(palette);
}

}  // namespace qvx::lib

namespace qvx {

// Key of a COLORREF in the colour cache.
constexpr std::uint32_t ColorCacheKey(std::uint32_t colorref) {
  return ((colorref & 0xF8) << 7) | ((colorref >> 6) & 0x3E0) | ((colorref >> 19) & 0x1F);
}
static_assert(ColorCacheKey(0x00FFFFFF) == 0x7FFF);
static_assert(ColorCacheKey(0x000000F8) == (31u << 10));
static_assert(ColorCacheKey(0x00F80000) == 31u);

}  // namespace qvx

QVXS2_API SharedPalette* AddSharedPaletteReference(SharedPalette* palette);
// The calling thread's first palette (made when it registered), referenced.
QVXS2_API SharedPalette* GetThreadScreenPalette();

namespace qvx {
// Named like the GDI function, hence qualified.
QVXS2_QUALIFIED_API std::int32_t GetNearestPaletteIndex(SharedPalette* palette, COLORREF color)
    QVX_SYMBOL("SharedPalette_GetNearestIndex");
}  // namespace qvx

// ---------------------------------------------------------------------------
// The rest of the palette services. A SharedPalette begins like a 256-entry
// LOGPALETTE, so it may be passed wherever one is read.

// The library's application object (app/media_app.h).
struct MediaApp;

// The GDI palette of the record, made on first request and owned by it.
QVXS2_API HPALETTE GetSharedPaletteHandle(SharedPalette* palette);
// Makes sure the 5-5-5 colour cache exists; false for null or when memory is short.
QVXS2_API qvx::Bool32 LockSharedPaletteCache(SharedPalette* palette);
// The nearest index through the colour cache alone, without the black and
// by-index shortcuts of GetNearestPaletteIndex.
QVXS2_API std::int32_t GetCachedPaletteIndex(SharedPalette* palette, COLORREF color);
// A palette whose static entries (0..9, 246..255) are the screen's, with one
// more reference; `remap` (256 bytes or null) receives old index -> new index.
QVXS2_API SharedPalette* AcquireFixedSharedPalette(SharedPalette* palette, std::uint8_t* remap);
// Copies 256 entries from `source` into `destination` and forces the screen's
// static colours into place; true when any static colour had to move.
QVXS2_API qvx::Bool32 FixPalette(PALETTEENTRY* destination, const PALETTEENTRY* source, std::uint8_t* remap);
// Copies `count` entries from `first` on; nothing for a null palette, and
// nothing beyond the palette's own entries.
QVXS2_API void CopyPaletteEntries(const LOGPALETTE* palette, PALETTEENTRY* out, std::int32_t first,
                                  std::int32_t count);

// Thread registration, from the library's thread attach: takes the screen's
// static colours and returns the thread's screen palette (its first).
QVXS2_API SharedPalette* CaptureSystemPalette();
// Thread unregistration: the last one frees every palette of the thread.
QVXS2_API void DetachPaletteThread();

// Default palettes by DepthMode: 1 two colours, 2 and 5 sixteen, 3 the 256
// colours; other modes have none. In mode 3 an application's own palette
// replaces the default.
// Entry count of the mode's palette, 0 without one; with a buffer, copies
// header and entries with every flags byte 0.
QVXS2_API std::int32_t GetModePaletteEntries(LOGPALETTE* buffer, std::int32_t mode, MediaApp* app);
// The palette index of a colour in the mode, -1 when the mode has no palette;
// PALETTEINDEX(n) gives n.
QVXS2_API std::int32_t GetModeNearestIndex(MediaApp* app, std::int32_t mode, COLORREF color);
// A new GDI palette (the caller's) of the 256-colour default palette, whose
// entries 10..245 are first replaced by the 236 entries that follow the
// 40-byte header of `source` when one is given.
QVXS2_API HPALETTE CreateStaticPalette(const void* source);

namespace qvx::lib {

// The nearest of `count` entries to a colour. With exactly 256 entries black
// gives 0 and only entries 1..255 are searched otherwise. Of equally near
// entries the later wins; with the MMX feature bit the paired search runs,
// which finds an equally near entry but may break a tie the other way: of
// two equally near entries of one pair it keeps the first.
std::int32_t FindNearestPaletteEntry(const PALETTEENTRY* entries, std::int32_t count, COLORREF color);
std::int32_t FindNearestPaletteEntryScalar(const PALETTEENTRY* entries, std::int32_t count, COLORREF color);
std::int32_t FindNearestPaletteEntryPaired(const PALETTEENTRY* entries, std::int32_t count, COLORREF color);

// The sharing rule: the same red, green and blue in all 256 entries, where
// (0,0,0) and (8,0,0) are one colour in entries 1..255.
bool SamePaletteColors(const PALETTEENTRY* a, const PALETTEENTRY* b);

// GetModePaletteEntries writing RGBQUADs (blue, green, red, 0) without header.
std::int32_t GetModePaletteRGBQuads(RGBQUAD* buffer, std::int32_t mode, MediaApp* app);
void PaletteEntriesToRGBQuads(const PALETTEENTRY* entries, RGBQUAD* quads, std::int32_t count);
void RGBQuadsToPaletteEntries(const RGBQUAD* quads, PALETTEENTRY* entries, std::int32_t count);

// Process detach: every thread record and every palette.
void FreeAllSharedPalettes();

// Palettes listed for the calling thread, -1 when it is not registered.
std::int32_t ThreadPaletteCount();

}  // namespace qvx::lib
