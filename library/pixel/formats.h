// Pixel formats: the format index of a depth and back.
#pragma once

#include <cstdint>

namespace qvx::pixel {

// These values index kDepthOfFormat and stand as literals in kFormatIndexOfDepth, so renumbering
// means changing both tables.
enum FormatIndex : std::int32_t { kFormat8 = 0, kFormat15 = 1, kFormat16 = 2, kFormat24 = 3, kFormat32 = 4 };
inline constexpr int kFormatCount = 5;

// Indexed by depth 0..32: 0-8 -> 0, 9-15 -> 1, 16 -> 2, 17-24 -> 3, 25-32 -> 4.
inline constexpr std::int32_t kFormatIndexOfDepth[33] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,        // 0..8
    1, 1, 1, 1, 1, 1, 1,              // 9..15
    2,                                // 16
    3, 3, 3, 3, 3, 3, 3, 3,           // 17..24
    4, 4, 4, 4, 4, 4, 4, 4,           // 25..32
};
// The greatest depth of each range: depth 12 maps to index 1 and comes back as 15.
inline constexpr std::int32_t kDepthOfFormat[kFormatCount] = {8, 15, 16, 24, 32};

constexpr std::int32_t FormatIndexOfDepth(std::int32_t depth) {
  // Negative depths and those above 32 give kFormat32 without reading the table.
  return depth >= 0 && depth <= 32 ? kFormatIndexOfDepth[depth] : kFormat32;
}
// Rounds up to whole bytes: 15 gives 22 / 8 = 2, but 0 gives 0.
constexpr std::int32_t BytesPerPixelOfDepth(std::int32_t depth) { return (depth + 7) / 8; }

}  // namespace qvx::pixel
