// DepthMode tables: what a mode means for surfaces and for DIBs, and which
// mode a pixel depth gives.
#pragma once

#include <array>
#include <cstdint>

#include "qvx/media_app.h"

namespace qvx::lib {

// Depth handed to surfaces, by DepthMode 0..8.
inline constexpr std::array<std::int32_t, 9> kSurfaceBitsByMode = {0, 1, 4, 8, 24, 4, 15, 16, 32};
// Bits per pixel of a DIB, by DepthMode 0..8.
inline constexpr std::array<std::int32_t, 9> kDibBitsByMode = {0, 1, 4, 8, 24, 4, 16, 16, 32};

// ModeByDepth, by bits per pixel 0..32: up to 8 the palette mode, 9..15
// 5-5-5, 16 5-6-5, 17..24 24-bit, above 32-bit.
inline constexpr std::uint16_t ModeOfDepth(std::int32_t depth) {
  if (depth <= 8) return kMode8Bit;
  if (depth <= 15) return kMode15Bit;
  if (depth == 16) return kMode16Bit;
  if (depth <= 24) return kMode24Bit;
  return kMode32Bit;
}
inline constexpr std::array<std::uint16_t, 33> kModeByDepth = [] {
  std::array<std::uint16_t, 33> table{};
  for (std::int32_t depth = 0; depth <= 32; ++depth) table[depth] = ModeOfDepth(depth);
  return table;
}();

// The surface depth of a mode word's DepthMode (0 for the codes above 8).
inline constexpr std::int32_t SurfaceBitsOfMode(std::uint32_t modeWord) {
  const std::uint32_t mode = modeWord & kDepthModeMask;
  return mode < kSurfaceBitsByMode.size() ? kSurfaceBitsByMode[mode] : 0;
}

// The screen's mode, detected when the library is attached to a process
// (8, the 32-bit mode, until then).
std::uint16_t DefaultDepthMode();

}  // namespace qvx::lib
