// How bank images lay out their pixels: the stored row size of each depth,
// the alpha plane behind the pixels, and the largest transparent-run form a
// size can have. The image bank and the image surfaces both read images
// by these rules.
#pragma once

#include <cstdint>
#include <optional>

namespace qvx::lib {

// Nothing the image code allocates or addresses exceeds a 32-bit signed size.
inline constexpr std::uint64_t kLargestImageBlock = 0x7FFFFFFF;

constexpr bool IsImageDepth(std::int32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Bytes of one stored row at a surface depth: 8 bits padded to an even
// count, 15 and 16 bits two a pixel, 24 bits in pixel pairs, 32 bits four
// a pixel; 0 for other depths.
constexpr std::uint64_t ImageRowBytes(std::uint64_t width, std::int32_t depth) {
  switch (depth) {
    case 8: return (width + 1) & ~std::uint64_t{1};
    case 15:
    case 16: return 2 * width;
    case 24: return ((width + 1) >> 1) * 6;
    case 32: return 4 * width;
    default: return 0;
  }
}

// Bytes of one alpha row: one a pixel, padded to 4.
constexpr std::uint64_t AlphaRowBytes(std::uint64_t width) { return (width + 3) & ~std::uint64_t{3}; }

// Stored pixel rows and the alpha plane (when `withAlpha`) of an image;
// nothing for a depth without stored rows or a block too large to hold.
struct ImageBlockSizes {
  std::uint32_t rowBytes;
  std::uint32_t pixelBytes;
  std::uint32_t alphaBytes;
  std::uint32_t Total() const { return pixelBytes + alphaBytes; }
};
std::optional<ImageBlockSizes> ImageBlockSizesOf(std::uint32_t width, std::uint32_t height, std::int32_t depth,
                                                 bool withAlpha);

// The largest transparent-run form a writer makes for width x height pixels
// of `bytesPerPixel` bytes: the size word, the row entries, at most two
// count bytes a pixel and every pixel stored. Forms that claim more are not
// believed.
constexpr std::uint64_t LargestRunFormBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel) {
  return 4 + 8 * height + height * (2 * width + 2) + width * height * bytesPerPixel;
}

}  // namespace qvx::lib
