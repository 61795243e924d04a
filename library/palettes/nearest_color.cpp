// Nearest palette colour and the 5-5-5 cache in front of it. Every 8-bit
// drawing path that starts from a colour ends here, so the search is kept
// branch-light and allocation-free.
#include <cstring>
#include <limits>

#include "qvx/memory.h"
#include "qvx/surface_descriptor.h"
#include "surfaces/factory/processor_features.h"
#include "palettes/shared_palette.h"

namespace {

constexpr std::size_t kCacheSize = 32768;

struct Channels {
  int red;
  int green;
  int blue;
};

constexpr Channels ChannelsOf(COLORREF color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

// With a full palette entry 0 is reserved for black: black answers at once,
// and every other colour is looked for from entry 1.
std::int32_t FirstCandidate(std::int32_t count, COLORREF color, bool& isBlack) {
  isBlack = count == 256 && (color & 0xFFFFFF) == 0;
  return count == 256 ? 1 : 0;
}

// The paired search adds the three squares as the plain one does. Their sum
// is at most 3 x 255 x 255, so no part of it is cut or saturated: the two
// searches see the same distances and differ only in how they break ties.
// A partial sum that already exceeds `bound` cannot win and is reported as
// the largest distance.
constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();

std::uint32_t PairedDistance(const PALETTEENTRY& entry, Channels target, std::uint32_t bound) {
  const int dr = entry.peRed - target.red;
  std::uint32_t distance = static_cast<std::uint32_t>(dr * dr);
  if (distance > bound) return kFar;
  const int dg = entry.peGreen - target.green;
  distance += static_cast<std::uint32_t>(dg * dg);
  if (distance > bound) return kFar;
  const int db = entry.peBlue - target.blue;
  return distance + static_cast<std::uint32_t>(db * db);
}

}  // namespace

namespace qvx::lib {

std::int32_t FindNearestPaletteEntryScalar(const PALETTEENTRY* entries, std::int32_t count, COLORREF color) {
  bool isBlack = false;
  const std::int32_t first = FirstCandidate(count, color, isBlack);
  if (isBlack) return 0;
  const Channels target = ChannelsOf(color);
  std::int32_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::int32_t i = first; i < count; ++i) {
    const int dr = entries[i].peRed - target.red;
    int distance = dr * dr;
    if (distance > bestDistance) continue;
    const int dg = entries[i].peGreen - target.green;
    distance += dg * dg;
    if (distance > bestDistance) continue;
    const int db = entries[i].peBlue - target.blue;
    distance += db * db;
    if (distance == 0) return i;
    if (distance <= bestDistance) {  // of equally near entries the later wins
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

std::int32_t FindNearestPaletteEntryPaired(const PALETTEENTRY* entries, std::int32_t count, COLORREF color) {
  bool isBlack = false;
  const std::int32_t first = FirstCandidate(count, color, isBlack);
  if (isBlack) return 0;
  const Channels target = ChannelsOf(color);
  std::int32_t best = 0;
  std::uint32_t bestDistance = std::numeric_limits<std::uint32_t>::max();
  auto consider = [&](std::int32_t index, std::uint32_t distance) {
    if (distance <= bestDistance) {
      bestDistance = distance;
      best = index;
    }
  };
  std::int32_t i = first;
  for (; i + 1 < count; i += 2) {
    const std::uint32_t d0 = PairedDistance(entries[i], target, bestDistance);
    const std::uint32_t d1 = PairedDistance(entries[i + 1], target, bestDistance);
    // Within a pair the first wins a tie; between pairs the later does.
    const std::int32_t index = d1 < d0 ? i + 1 : i;
    const std::uint32_t distance = d1 < d0 ? d1 : d0;
    if (distance == 0) return index;
    consider(index, distance);
  }
  if (i < count) {
    const std::uint32_t distance = PairedDistance(entries[i], target, bestDistance);
    if (distance == 0) return i;
    consider(i, distance);
  }
  return best;
}

std::int32_t FindNearestPaletteEntry(const PALETTEENTRY* entries, std::int32_t count, COLORREF color) {
  if (ProcessorFeatureWord() & kFeatureMmx) return FindNearestPaletteEntryPaired(entries, count, color);
  return FindNearestPaletteEntryScalar(entries, count, color);
}

}  // namespace qvx::lib

namespace {

std::int32_t SearchAndRemember(SharedPalette* palette, COLORREF color) {
  std::uint8_t& slot = palette->colorCache[qvx::ColorCacheKey(color)];
  if (slot != 0) return slot;
  const std::int32_t index = qvx::lib::FindNearestPaletteEntry(palette->entries, 256, color);
  // 0 also means "not known yet", so colours nearest to entry 0 are searched each time.
  slot = static_cast<std::uint8_t>(index);
  return index;
}

}  // namespace

namespace qvx {

std::int32_t GetNearestPaletteIndex(SharedPalette* palette, COLORREF color) {
  if (!palette) return 0;
  if ((color & 0xFFFFFF) == 0) return 0;
  // A palette colour read back by index comes home to that index, even when
  // an earlier entry has the same colour.
  const std::uint32_t byIndex = color & 0xFF;
  const PALETTEENTRY& named = palette->entries[byIndex];
  if (RGB(named.peRed, named.peGreen, named.peBlue) == (color & 0xFFFFFF)) return static_cast<std::int32_t>(byIndex);
  if (!palette->colorCache) return lib::FindNearestPaletteEntry(palette->entries, 256, color);
  return SearchAndRemember(palette, color);
}

}  // namespace qvx

std::int32_t GetCachedPaletteIndex(SharedPalette* palette, COLORREF color) {
  if (!palette) return 0;
  if (!palette->colorCache) return qvx::lib::FindNearestPaletteEntry(palette->entries, 256, color);
  return SearchAndRemember(palette, color);
}

qvx::Bool32 LockSharedPaletteCache(SharedPalette* palette) {
  if (!palette) return 0;
  if (palette->colorCache) return 1;
  std::uint8_t* cache = nullptr;
  if (!qvx::AllocateBlock(kCacheSize, cache)) return 0;
  // Each entry answers for its own 5-5-5 cell; of entries sharing a cell the later stays.
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = palette->entries[i];
    cache[qvx::ColorCacheKey(RGB(e.peRed, e.peGreen, e.peBlue))] = static_cast<std::uint8_t>(i);
  }
  palette->colorCache = cache;
  return 1;
}
