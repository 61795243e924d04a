// Colours of 8-bit pixels and the way back to an index, through a
// SharedPalette's entries and its 5-5-5 cache. A cache byte of 0 means "not
// known yet", so colours nearest to entry 0 are searched each time.
#pragma once

#include <windows.h>

#include <cstdint>

#include "pixel/pixel_words.h"
#include "qvx/surface_descriptor.h"
#include "palettes/shared_palette.h"

namespace qvx::pixel {

// An entry is red, green, blue and a flag byte: read as one little-endian
// word without its top byte, it is the COLORREF.
inline COLORREF32 PaletteColor(const PALETTEENTRY* entries, std::uint32_t index) {
  static_assert(sizeof(PALETTEENTRY) == 4);
  return Load32(reinterpret_cast<const std::uint8_t*>(entries + (index & 0xFF))) & 0x00FFFFFF;
}

// The cached index, or on a miss the nearest of the 256 entries, remembered.
inline std::uint32_t CachedNearestIndex(const PALETTEENTRY* entries, std::uint8_t* cache, COLORREF32 colour) {
  std::uint8_t& slot = cache[ColorCacheKey(colour)];
  if (slot != 0) return slot;
  const auto index = static_cast<std::uint8_t>(lib::FindNearestPaletteEntry(entries, 256, colour));
  slot = index;
  return index;
}

// The cached index, or on a miss GetNearestPaletteIndex with its own
// shortcuts (black, a colour read back by index), which fills the cache.
inline std::uint32_t NearestIndexOnMiss(SharedPalette* palette, const std::uint8_t* cache, COLORREF32 colour) {
  const std::uint8_t slot = cache[ColorCacheKey(colour)];
  if (slot != 0) return slot;
  return static_cast<std::uint32_t>(GetNearestPaletteIndex(palette, colour)) & 0xFF;
}

}  // namespace qvx::pixel
