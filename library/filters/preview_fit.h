// Where the image file dialog draws a preview in its preview area.
#pragma once

#include <cstdint>

namespace qvx::lib {

struct PreviewPlacement {
  std::int32_t x, y, width, height;
};

// An image larger than the area is scaled down to it, keeping its shape:
// to the area's width, unless it is also too high and its height ratio
// (compared in 16.16 fixed point) is the larger, then to the area's height.
// A smaller image keeps its size. Either way it is centred.
constexpr PreviewPlacement FitPreview(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t areaWidth,
                                      std::int32_t areaHeight) {
  std::int64_t width = imageWidth;
  std::int64_t height = imageHeight;
  if (imageWidth > 0 && imageHeight > 0 && areaWidth > 0 && areaHeight > 0) {
    const std::int64_t widthRatio = (static_cast<std::int64_t>(imageWidth) << 16) / areaWidth;
    const std::int64_t heightRatio = (static_cast<std::int64_t>(imageHeight) << 16) / areaHeight;
    const bool tooWide = imageWidth > areaWidth;
    const bool tooHigh = imageHeight > areaHeight;
    if ((tooWide && tooHigh && heightRatio > widthRatio) || (!tooWide && tooHigh)) {
      height = areaHeight;
      width = static_cast<std::int64_t>(imageWidth) * areaHeight / imageHeight;
    } else if (tooWide) {
      width = areaWidth;
      height = static_cast<std::int64_t>(imageHeight) * areaWidth / imageWidth;
    }
    if (width < 1) width = 1;
    if (height < 1) height = 1;
  }
  return {static_cast<std::int32_t>((areaWidth - width) / 2), static_cast<std::int32_t>((areaHeight - height) / 2),
          static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace qvx::lib
