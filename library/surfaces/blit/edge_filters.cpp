/*
 * Decides from the source block whether a pixel lies in a corner of the outline, and if so blends
 * the destination block; both filters prepare their input and leave the rest to Smooth.
 */
#include "surfaces/blit/edge_filters.h"

#include <array>

namespace qvx::lib {

namespace {

constexpr int kCentre = 4, kAbove = 1, kBelow = 7, kLeft = 3, kRight = 5;
constexpr std::array<std::uint32_t, 9> kWeights = {1, 2, 1, 2, 12, 2, 1, 2, 1};

COLORREF32 Smooth(const std::array<COLORREF32, 9>& destination, const COLORREF32* source, COLORREF32 transparent) {
  const COLORREF32 centre = destination[kCentre];
  if (source[kCentre] != transparent) return centre;
  // Smoothing needs an opaque neighbour both vertically and horizontally, so a pixel beside a
  // straight edge stays unchanged.
  if (source[kAbove] == transparent && source[kBelow] == transparent) return centre;
  if (source[kLeft] == transparent && source[kRight] == transparent) return centre;
  std::uint32_t red = 0, green = 0, blue = 0;
  for (int i = 0; i < 9; ++i) {
    const COLORREF32 c = source[i] == transparent ? centre : destination[i];
    red += kWeights[i] * (c & 0xFF);
    green += kWeights[i] * ((c >> 8) & 0xFF);
    blue += kWeights[i] * ((c >> 16) & 0xFF);
  }
  // The weights add up to 24, which keeps each channel within 255. With a centre of 0 and two
  // opaque side neighbours of 255, it gives 1020 / 24 = 42.
  return (red / 24) | (green / 24) << 8 | (blue / 24) << 16;
}

}  // namespace

COLORREF32 WINAPI EdgeFilter(const COLORREF32* destinationBlock, const COLORREF32* sourceBlock, qvx::Word user) {
  std::array<COLORREF32, 9> destination;
  for (int i = 0; i < 9; ++i) destination[i] = destinationBlock[i];
  return Smooth(destination, sourceBlock, static_cast<COLORREF32>(user));
}

COLORREF32 WINAPI ColouredEdgeFilter(const COLORREF32* destinationBlock, const COLORREF32* sourceBlock,
                                     qvx::Word user) {
  const auto colour = static_cast<COLORREF32>(user);
  std::array<COLORREF32, 9> destination;
  // The centre is replaced too, so a destination pixel of 0 becomes the colour even where Smooth
  // returns early.
  for (int i = 0; i < 9; ++i) destination[i] = destinationBlock[i] == 0 ? colour : destinationBlock[i];
  return Smooth(destination, sourceBlock, 0);
}

}  // namespace qvx::lib
