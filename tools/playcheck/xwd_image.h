// Screenshots in the X Window Dump format, as `xwd -root` writes them: a
// big-endian header, the window name, the colour map, then the pixels in
// the image's own byte order. Only true-colour images in Z format (the
// colour depths of a 15-, 16- or 24-bit X screen) are read; anything
// else, and any size or offset that does not fit the file, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qvx::tools {

class XwdImage {
 public:
  // Nothing when the data is not such an image; `error` then says why.
  static std::optional<XwdImage> Parse(std::span<const std::uint8_t> data, std::string* error = nullptr);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

  // The pixel's colour as 0xRRGGBB, eight bits a component; nothing
  // outside the image.
  std::optional<std::uint32_t> Rgb(std::int32_t x, std::int32_t y) const;
  // Whether a pixel of the colour lies in [left, right) x [top, bottom),
  // as text shows somewhere in its box; the part outside the image counts
  // for nothing.
  bool Contains(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t rgb) const;

 private:
  XwdImage() = default;

  std::span<const std::uint8_t> pixels_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::uint32_t bytesPerPixel_ = 0;
  std::uint32_t bytesPerLine_ = 0;
  bool mostSignificantFirst_ = false;
  std::uint32_t masks_[3] = {};
};

}  // namespace qvx::tools
