/*
 * Decodes true-colour X window dumps held in memory and answers questions about their pixels.
 * Parse turns the header into words, refuses whatever the later arithmetic could not handle, and
 * keeps a view of the pixel bytes with their layout. Rgb relies on those checks and tests only its
 * coordinates before it reads, and Contains searches a box through Rgb. The pixels are not copied,
 * so the caller's data must outlive the image and its copies.
 */
#include "playcheck/xwd_image.h"

#include <algorithm>
#include <bit>

namespace qvx::tools {

namespace {

// Fields of the header, in 32-bit words.
enum HeaderField : std::size_t {
  // The order is the file's: a field's value times 4 is its byte offset, so kPixmapWidth, 4, is
  // read at byte 16.
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColourMapEntries,
  kColourCount,
  // Set by hand, as the header has five more words after kColourCount that are not used here.
  kHeaderFields = 25,
};

constexpr std::uint32_t kVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::uint32_t kMostSignificantFirst = 1;
constexpr std::size_t kColourEntryBytes = 12;
// Far beyond any screen: keeps every product below in 64 bits.
constexpr std::uint32_t kSideLimit = 1u << 16;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  // Each byte is widened before the shift; as a signed int, a first byte of 0x80 or more would not
  // fit.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The component under `mask`, scaled to eight bits.
std::uint32_t Component(std::uint32_t pixel, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const std::uint32_t value = (pixel & mask) >> shift;
  // Narrow components are scaled with rounding: under mask 0xF800 the 5-bit value 31 gives 255 and
  // 16 gives 4095 / 31 = 132. Wider ones lose their low bits, so 1023 of ten bits gives 255. The
  // mask must not be zero, or this divides by zero; Parse sees to that.
  return bits >= 8 ? value >> (bits - 8) : (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

bool Contiguous(std::uint32_t mask) {
  // Shifted down, an unbroken run of ones plus one is a power of two: 0xF800 gives 0x1F, then
  // 0x20. 0xF0F0 gives 0xF0F, then 0xF10, and is refused. A mask of all 32 bits wraps to 0 and is
  // refused too.
  return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// The result converts to any empty optional, so a caller can set the reason and return in one
// statement.
std::nullopt_t Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<XwdImage> XwdImage::Parse(std::span<const std::uint8_t> data, std::string* error) {
  if (data.size() < kHeaderFields * 4) return Fail(error, "shorter than an xwd header");
  std::uint32_t field[kHeaderFields];
  for (std::size_t i = 0; i < kHeaderFields; ++i) field[i] = BigEndian32(data.data() + 4 * i);
  if (field[kFileVersion] != kVersion) return Fail(error, "not an xwd file of version 7");
  if (field[kPixmapFormat] != kZPixmap) return Fail(error, "not a Z-format image");
  if (field[kVisualClass] != kTrueColor && field[kVisualClass] != kDirectColor) {
    return Fail(error, "not a true-colour image");
  }
  const std::uint32_t bits = field[kBitsPerPixel];
  if (bits != 16 && bits != 24 && bits != 32) return Fail(error, "not 16, 24 or 32 bits a pixel");
  for (std::size_t mask = kRedMask; mask <= kBlueMask; ++mask) {
    // The test for bits < 32 must come first, since shifting a 32-bit value by 32 is undefined. At
    // 16 bits a mask of 0xFF0000 leaves 0xFF and is refused.
    if (!Contiguous(field[mask]) || (bits < 32 && field[mask] >> bits)) {
      return Fail(error, "colour masks that do not fit the pixels");
    }
  }
  const std::uint32_t width = field[kPixmapWidth];
  const std::uint32_t height = field[kPixmapHeight];
  const std::uint32_t bytesPerLine = field[kBytesPerLine];
  // Lines may be longer than their pixels, as dumps pad them: 3 pixels of 24 bits need 9 bytes and
  // may take 12.
  if (width == 0 || height == 0 || width > kSideLimit || height > kSideLimit || bytesPerLine > 4 * kSideLimit ||
      std::uint64_t{bytesPerLine} < std::uint64_t{width} * (bits / 8)) {
    return Fail(error, "a size that does not fit its lines");
  }
  // A header of 107 bytes and 256 colours put the pixels at 107 + 3072 = 3179.
  const std::uint64_t pixelsAt = std::uint64_t{field[kHeaderSize]} + std::uint64_t{field[kColourCount]} * kColourEntryBytes;
  const std::uint64_t pixelBytes = std::uint64_t{bytesPerLine} * height;
  // The subtraction runs only once pixelsAt is known to lie within the data, so it cannot wrap.
  // Bytes after the last line are ignored.
  if (field[kHeaderSize] < kHeaderFields * 4 || field[kColourCount] > kSideLimit || pixelsAt > data.size() ||
      pixelBytes > data.size() - pixelsAt) {
    return Fail(error, "pixels beyond the end of the file");
  }
  XwdImage image;
  image.pixels_ = data.subspan(static_cast<std::size_t>(pixelsAt), static_cast<std::size_t>(pixelBytes));
  image.width_ = static_cast<std::int32_t>(width);
  image.height_ = static_cast<std::int32_t>(height);
  image.bytesPerPixel_ = bits / 8;
  image.bytesPerLine_ = bytesPerLine;
  image.mostSignificantFirst_ = field[kByteOrder] == kMostSignificantFirst;
  image.masks_[0] = field[kRedMask];
  image.masks_[1] = field[kGreenMask];
  image.masks_[2] = field[kBlueMask];
  return image;
}

std::optional<std::uint32_t> XwdImage::Rgb(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  // Steps by the stored line length, not the width, so that padding is skipped.
  const std::uint8_t* p = pixels_.data() + std::size_t{bytesPerLine_} * static_cast<std::uint32_t>(y) +
                          std::size_t{bytesPerPixel_} * static_cast<std::uint32_t>(x);
  std::uint32_t pixel = 0;
  for (std::uint32_t i = 0; i < bytesPerPixel_; ++i) {
    // Takes the most significant byte first in either order: the bytes 00 F8, least significant
    // first, are read from the back and give 0xF800.
    const std::uint32_t byte = p[mostSignificantFirst_ ? i : bytesPerPixel_ - 1 - i];
    pixel = pixel << 8 | byte;
  }
  return Component(pixel, masks_[0]) << 16 | Component(pixel, masks_[1]) << 8 | Component(pixel, masks_[2]);
}

bool XwdImage::Contains(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                        std::uint32_t rgb) const {
  // Clipping the box to the image first keeps the loops short for huge boxes; an empty or reversed
  // box runs no step and gives false.
  for (std::int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (std::int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) {
      if (Rgb(x, y) == rgb) return true;
    }
  }
  return false;
}

}  // namespace qvx::tools
