// Fitting a palette to the screen: on a palette display the 20 static
// entries (0..9 and 246..255) always show the screen's own colours, so a
// palette that is to be realised must carry them at those positions. Its
// colours are moved rather than lost, and the remap table tells the pixels
// where their colour went.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "palettes/default_palettes.h"
#include "palettes/palette_records.h"

namespace {

using qvx::lib::kStaticHighStart;
using qvx::lib::kStaticLowEnd;

int ManhattanDistance(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return std::abs(a.peRed - b.peRed) + std::abs(a.peGreen - b.peGreen) + std::abs(a.peBlue - b.peBlue);
}

struct Nearest {
  int index;
  int distance;
};

// Ties keep the first; an exact match ends the search.
void SearchNearest(const PALETTEENTRY* entries, int from, int to, const PALETTEENTRY& target, Nearest& best) {
  for (int k = from; k < to && best.distance != 0; ++k) {
    const int distance = ManhattanDistance(entries[k], target);
    if (distance < best.distance) best = Nearest{k, distance};
  }
}

int FindColorElsewhere(const PALETTEENTRY* entries, int position) {
  for (int k = 0; k < 256; ++k) {
    if (k != position && qvx::lib::SameColor(entries[k], entries[position])) return k;
  }
  return -1;
}

// Puts the colour nearest to the static colour of `position` there; reports
// whether it was somewhere else.
bool BringStaticColor(PALETTEENTRY* entries, int position, const PALETTEENTRY& screen, std::uint8_t* remap) {
  Nearest best{position, std::numeric_limits<int>::max()};
  SearchNearest(entries, position, 256, screen, best);
  if (position >= kStaticHighStart && best.distance != 0) {
    SearchNearest(entries, kStaticLowEnd, kStaticHighStart, screen, best);
  }
  if (best.index == position) return false;
  const int duplicate = FindColorElsewhere(entries, position);
  if (duplicate >= 0) {
    // The colour leaving this position is still in the palette at `duplicate`.
    if (remap) remap[position] = static_cast<std::uint8_t>(duplicate);
    return true;
  }
  PALETTEENTRY& here = entries[position];
  PALETTEENTRY& there = entries[best.index];
  const PALETTEENTRY moved = here;
  here.peRed = there.peRed;
  here.peGreen = there.peGreen;
  here.peBlue = there.peBlue;
  there.peRed = moved.peRed;
  there.peGreen = moved.peGreen;
  there.peBlue = moved.peBlue;
  if (remap) std::swap(remap[position], remap[best.index]);
  return true;
}

}  // namespace

qvx::Bool32 FixPalette(PALETTEENTRY* destination, const PALETTEENTRY* source, std::uint8_t* remap) {
  if (destination != source) std::memmove(destination, source, 256 * sizeof(PALETTEENTRY));
  if (remap) {
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<std::uint8_t>(i);
  }
  const PALETTEENTRY* screen = qvx::lib::DefaultPalette256().entries;
  bool moved = false;
  for (int i = 0; i < kStaticLowEnd; ++i) moved |= BringStaticColor(destination, i, screen[i], remap);
  for (int i = kStaticHighStart; i < 256; ++i) moved |= BringStaticColor(destination, i, screen[i], remap);

  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& entry = destination[i];
    if (i < kStaticLowEnd || i >= kStaticHighStart) {
      entry = PALETTEENTRY{screen[i].peRed, screen[i].peGreen, screen[i].peBlue, 0};
    } else if (entry.peRed < 8 && entry.peGreen < 8 && entry.peBlue < 8) {
      entry = PALETTEENTRY{8, 0, 0, PC_NOCOLLAPSE};  // the stand-in for black, as in every palette
    } else {
      entry.peFlags = PC_NOCOLLAPSE;
    }
  }
  return moved;
}

SharedPalette* AcquireFixedSharedPalette(SharedPalette* palette, std::uint8_t* remap) {
  if (!palette) return nullptr;
  qvx::lib::LogPaletteOf<256> fixed{qvx::lib::kPaletteVersion, 256, {}};
  FixPalette(fixed.entries, palette->entries, remap);
  if (qvx::lib::SamePaletteColors(fixed.entries, palette->entries)) return AddSharedPaletteReference(palette);
  if (SharedPalette* shared = AcquireSharedPalette(fixed.AsLogPalette())) return shared;
  return AddSharedPaletteReference(palette);
}
