/*
 * Works out the bytes of one row, of all pixel rows and of the optional alpha rows, giving no
 * result for an unsupported depth or a total above the limit.
 */
#include "surfaces/image/image_rows.h"

namespace qvx::lib {

std::optional<ImageBlockSizes> ImageBlockSizesOf(std::uint32_t width, std::uint32_t height, std::int32_t depth,
                                                 bool withAlpha) {
  if (!IsImageDepth(depth)) return std::nullopt;
  const std::uint64_t row = ImageRowBytes(width, depth);
  // Multiplied in 64 bits so that a huge image cannot wrap round and pass the limit: 65536 bytes
  // by 65536 rows would be 0 in 32 bits.
  const std::uint64_t pixels = row * height;
  const std::uint64_t alpha = withAlpha ? AlphaRowBytes(width) * height : 0;
  if (pixels + alpha > kLargestImageBlock) return std::nullopt;
  return ImageBlockSizes{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(pixels),
                         static_cast<std::uint32_t>(alpha)};
}

}  // namespace qvx::lib
