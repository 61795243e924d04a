// Delivering a filter's rows in the depth the caller asks for: the output
// format, the nearest-colour search with its 5-6-5 cache, the 8-to-8-bit
// index map, and the row conversion between 8, 15, 16, 24 and 32 bits.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "filters/filter_conversion.h"
#include "pixel/formats.h"
#include "pixel/pixel16.h"
#include "pixel/pixel24.h"
#include "pixel/pixel32.h"
#include "pixel/pixel_format.h"
#include "qvx/memory.h"

namespace qvx::lib {

bool AllocatePalette(LOGPALETTE*& palette) {
  std::uint8_t* block = nullptr;
  if (!AllocateBlock(kFilterPaletteBytes, block)) return false;
  palette = reinterpret_cast<LOGPALETTE*>(block);
  return true;
}

void DropConversion(FilterConversion& conversion) {
  FreeBlock(conversion.targetPalette);
  FreeBlock(conversion.colourCache);
  FreeBlock(conversion.indexMap);
  FreeBlock(conversion.mappedPalette);
}

}  // namespace qvx::lib

namespace lib = qvx::lib;
namespace pixel = qvx::pixel;

namespace {

constexpr std::size_t kColourCacheEntries = 65536;
constexpr std::int32_t kMaxEntries = 256;

bool IsTrueColour(std::int32_t depth) { return depth == 15 || depth == 16 || depth == 24 || depth == 32; }

std::int32_t EntryCount(const LOGPALETTE* palette) {
  return palette ? static_cast<std::int32_t>(palette->palNumEntries) : 0;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Whether the file's indexes mean other colours in `target`.
bool PalettesDiffer(const LOGPALETTE* file, const LOGPALETTE* target) {
  const std::int32_t count = EntryCount(file);
  if (count > EntryCount(target)) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!SameColour(file->palPalEntry[i], target->palPalEntry[i])) return true;
  }
  return false;
}

bool SamePalette(const LOGPALETTE* a, const LOGPALETTE* b) {
  return EntryCount(a) == EntryCount(b) && !PalettesDiffer(a, b);
}

// A copy of the first 256 entries of `source` in `copy` (a 256-entry
// block), made when missing: a filter's own palette may claim more, which
// 8-bit indexes never reach.
bool CopyPalette(LOGPALETTE*& copy, const LOGPALETTE* source) {
  if (!copy && !lib::AllocatePalette(copy)) return false;
  std::memset(copy, 0, lib::kFilterPaletteBytes);
  copy->palVersion = qvx::kFilterPaletteVersion;
  copy->palNumEntries = static_cast<WORD>(std::min(EntryCount(source), kMaxEntries));
  std::memcpy(copy->palPalEntry, source->palPalEntry, sizeof(PALETTEENTRY) * copy->palNumEntries);
  return true;
}

constexpr std::uint32_t Key565(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return ((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3);
}

// The 5-6-5 key of a true-colour pixel of the file.
template <std::int32_t kDepth>
std::uint32_t KeyOf(const std::uint8_t* p) {
  if constexpr (kDepth == 15) {
    const std::uint32_t v = pixel::Load16(p);
    return ((v & 0x7FE0) << 1) | (v & 0x1F);
  } else if constexpr (kDepth == 16) {
    return pixel::Load16(p);
  } else {
    return Key565(p[2], p[1], p[0]);
  }
}

template <std::int32_t kDepth>
void ConvertToIndexes(FilterConversion& conversion, std::uint8_t* destination, const std::uint8_t* source,
                      std::int32_t count) {
  constexpr std::int32_t kBytes = (kDepth + 1) / 8;
  std::uint8_t* cache = conversion.colourCache;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t key = KeyOf<kDepth>(source + kBytes * i);
    std::uint8_t index = cache[key];
    if (index == qvx::kUnsearchedColour) {
      index = static_cast<std::uint8_t>(CFilterImpl::NearestPaletteIndex(
          conversion.targetPalette, static_cast<std::int32_t>((key >> 11) << 3),
          static_cast<std::int32_t>(((key >> 5) & 0x3F) << 2), static_cast<std::int32_t>((key & 0x1F) << 3)));
      cache[key] = index;
    }
    destination[i] = index;
  }
}

// 8-bit indexes through the file palette into true colour; an index past
// the palette's entries reads as black.
template <std::int32_t kDepth>
void ConvertFromIndexes(const LOGPALETTE* palette, std::uint8_t* destination, const std::uint8_t* source,
                        std::int32_t count) {
  const std::int32_t entries = EntryCount(palette);
  for (std::int32_t i = 0; i < count; ++i) {
    PALETTEENTRY e{};
    if (source[i] < entries) e = palette->palPalEntry[source[i]];
    const COLORREF32 colour = RGB(e.peRed, e.peGreen, e.peBlue);
    if constexpr (kDepth == 15) {
      pixel::Store16(destination + 2 * i, static_cast<std::uint16_t>(pixel::PackNonBlack<pixel::Layout555>(colour)));
    } else if constexpr (kDepth == 16) {
      pixel::Store16(destination + 2 * i, static_cast<std::uint16_t>(pixel::PackNonBlack<pixel::Layout565>(colour)));
    } else {
      std::uint8_t* p = destination + (kDepth / 8) * i;
      p[0] = e.peBlue;
      p[1] = e.peGreen;
      p[2] = e.peRed;
      if constexpr (kDepth == 32) p[3] = 0;
    }
  }
}

using RowConverter = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t, SharedPalette*);

// 5-6-5 to 5-5-5 as a plain change of format: red and green move down a bit
// and green's low bit goes. Decoded image rows come out as the file holds
// them, so a colour that is not black may become 0 here; the blits' rule
// that keeps such a colour off the transparent 0 is theirs, not the files'.
void DropGreensLowBit(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count, SharedPalette*) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t p = pixel::Load16(source + 2 * i);
    pixel::Store16(destination + 2 * i, static_cast<std::uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F)));
  }
}

// Between the true-colour depths, by format index (1 to 4): the pixel
// routines' own converters.
constexpr RowConverter kTrueColourConverters[4][4] = {
    {nullptr, pixel::p16::Convert15To16, pixel::p16::Convert15To24, pixel::p16::Convert15To32},
    {DropGreensLowBit, nullptr, pixel::p16::Convert16To24, pixel::p16::Convert16To32},
    {pixel::p24::ConvertTo15, pixel::p24::ConvertTo16, nullptr, pixel::p24::ConvertTo32},
    {pixel::p32::ConvertTo15, pixel::p32::ConvertTo16, pixel::p32::ConvertTo24, nullptr},
};

}  // namespace

std::int32_t CFilterImpl::NearestPaletteIndex(const LOGPALETTE* palette, std::int32_t red, std::int32_t green,
                                              std::int32_t blue) {
  const std::int32_t count = EntryCount(palette);
  std::int32_t best = 0;
  std::int32_t bestDistance = INT32_MAX;
  for (std::int32_t i = 0; i < count; ++i) {
    const PALETTEENTRY& e = palette->palPalEntry[i];
    const std::int32_t distance = std::abs(red - e.peRed) + std::abs(green - e.peGreen) + std::abs(blue - e.peBlue);
    if (distance == 0) return i;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

std::uint32_t CFilterImpl::SetOutputFormat(std::int32_t outputDepth, const LOGPALETTE* target) {
  if (outputDepth == 8) {
    if (target && EntryCount(target) <= kMaxEntries && target != palette) {
      // A changed target makes the cache and the map stale.
      if (!conversion.targetPalette || !SamePalette(conversion.targetPalette, target)) {
        if (!CopyPalette(conversion.targetPalette, target)) return qvx::kFilterNoMemory;
        qvx::FreeBlock(conversion.colourCache);
        qvx::FreeBlock(conversion.indexMap);
      }
    } else {
      lib::DropConversion(conversion);
      conversion.outputDepth = outputDepth;
      return 0;
    }
  } else if (IsTrueColour(outputDepth)) {
    qvx::FreeBlock(conversion.targetPalette);
    qvx::FreeBlock(conversion.colourCache);
  } else {
    return qvx::kFilterBadDepth;
  }
  conversion.outputDepth = outputDepth;
  return PrepareConversion();
}

std::uint32_t CFilterImpl::PrepareConversion() {
  const std::int32_t output = conversion.outputDepth;
  if (depth < 8 || output == 0) return 0;
  if (output == depth) {
    if (depth == 8 && conversion.targetPalette && palette && PalettesDiffer(palette, conversion.targetPalette)) {
      return BuildIndexMap();
    }
    qvx::FreeBlock(conversion.indexMap);
    return 0;
  }
  if (output != 8 || !conversion.targetPalette || conversion.colourCache) return 0;

  if (!qvx::AllocateBlock(kColourCacheEntries, conversion.colourCache, false)) return qvx::kFilterNoMemory;
  std::memset(conversion.colourCache, qvx::kUnsearchedColour, kColourCacheEntries);
  // Downwards, so that the lower of two entries with one key keeps it.
  const LOGPALETTE* target = conversion.targetPalette;
  for (std::int32_t i = EntryCount(target) - 1; i >= 0; --i) {
    const PALETTEENTRY& e = target->palPalEntry[i];
    conversion.colourCache[Key565(e.peRed, e.peGreen, e.peBlue)] = static_cast<std::uint8_t>(i);
  }
  return 0;
}

std::uint32_t CFilterImpl::BuildIndexMap() {
  if (!palette || !conversion.targetPalette) return 0;
  if (conversion.indexMap && conversion.mappedPalette && SamePalette(conversion.mappedPalette, palette)) return 0;
  if (!conversion.indexMap && !qvx::AllocateBlock(kMaxEntries, conversion.indexMap)) return qvx::kFilterNoMemory;
  if (!CopyPalette(conversion.mappedPalette, palette)) {
    qvx::FreeBlock(conversion.indexMap);
    return qvx::kFilterNoMemory;
  }
  const std::int32_t count = std::min(EntryCount(palette), kMaxEntries);
  for (std::int32_t i = 0; i < count; ++i) {
    const PALETTEENTRY& e = palette->palPalEntry[i];
    conversion.indexMap[i] = static_cast<std::uint8_t>(
        NearestPaletteIndex(conversion.targetPalette, e.peRed, e.peGreen, e.peBlue));
  }
  return 0;
}

void CFilterImpl::ConvertScanline(std::uint8_t* destination, const std::uint8_t* source, std::int32_t count) {
  if (depth < 8 || count <= 0) return;
  const std::int32_t output = conversion.outputDepth ? conversion.outputDepth : depth;
  if (output == depth) {
    if (const std::uint8_t* map = depth == 8 ? conversion.indexMap : nullptr) {
      // A local pointer: a store into the row could alias the member and
      // force a reload of it for every pixel.
      for (std::int32_t i = 0; i < count; ++i) destination[i] = map[source[i]];
    } else {
      std::memcpy(destination, source, static_cast<std::size_t>(count) * static_cast<std::size_t>((depth + 1) / 8));
    }
    return;
  }
  if (output == 8) {
    // Without a target palette there is nothing to search: index 0.
    if (!conversion.colourCache) {
      std::memset(destination, 0, static_cast<std::size_t>(count));
      return;
    }
    switch (depth) {
      case 15: return ConvertToIndexes<15>(conversion, destination, source, count);
      case 16: return ConvertToIndexes<16>(conversion, destination, source, count);
      case 24: return ConvertToIndexes<24>(conversion, destination, source, count);
      case 32: return ConvertToIndexes<32>(conversion, destination, source, count);
      default: return;
    }
  }
  if (depth == 8) {
    switch (output) {
      case 15: return ConvertFromIndexes<15>(palette, destination, source, count);
      case 16: return ConvertFromIndexes<16>(palette, destination, source, count);
      case 24: return ConvertFromIndexes<24>(palette, destination, source, count);
      case 32: return ConvertFromIndexes<32>(palette, destination, source, count);
      default: return;
    }
  }
  if (!IsTrueColour(depth)) return;
  const RowConverter convert =
      kTrueColourConverters[pixel::FormatIndexOfDepth(depth) - 1][pixel::FormatIndexOfDepth(output) - 1];
  if (convert) convert(source, destination, count, nullptr);
}
