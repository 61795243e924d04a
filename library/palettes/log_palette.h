// A LOGPALETTE with room for its entries, for palettes built in place.
#pragma once

#include <windows.h>

#include <cstddef>

namespace qvx::lib {

template <std::size_t N>
struct LogPaletteOf {
  WORD version;
  WORD count;
  PALETTEENTRY entries[N];

  LOGPALETTE* AsLogPalette() { return reinterpret_cast<LOGPALETTE*>(this); }
  const LOGPALETTE* AsLogPalette() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

inline constexpr WORD kPaletteVersion = 0x300;

}  // namespace qvx::lib
