// Reference-counted 256-entry palettes shared per process and thread, with
// the 5-5-5 nearest-colour cache that the 8-bit pixel routines read.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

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
QVXS2_API void ReleaseSharedPalette(SharedPalette* palette);
// The calling thread's first palette (made when it registered), referenced.
QVXS2_API SharedPalette* GetThreadScreenPalette();

namespace qvx {
// Named like the GDI function, hence qualified.
QVXS2_QUALIFIED_API std::int32_t GetNearestPaletteIndex(SharedPalette* palette, COLORREF color)
    QVX_SYMBOL("SharedPalette_GetNearestIndex");
}  // namespace qvx
