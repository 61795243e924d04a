// The 1-bit collision mask of an image: a 44-byte header, then the rows,
// top row first. Pixel x of a row is bit (x & 7) of byte (x >> 3), least
// significant bit first, so the 16-bit little-endian word w of a row holds
// pixels 16w to 16w + 15; rows are padded to 16 pixels and every bit past
// the width is 0. The play-field planes use the same bit layout, and the
// operations that take bare bits (no header) derive the row bytes from the
// width.
//
// The record is stored in the banks, read in place by the runtime program
// and returned by extensions, so its layout is fixed.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct CollisionMask {
  std::int32_t bitsOffset;  // from the start of the record: 44
  std::int32_t width;
  std::int32_t height;
  std::int32_t rowBytes;  // ((width + 15) >> 4) * 2
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::uint32_t reserved[5];

  const std::uint8_t* Bits() const { return reinterpret_cast<const std::uint8_t*>(this) + bitsOffset; }
  std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(this) + bitsOffset; }
};
QVX_ASSERT_SIZE(CollisionMask, 44);
QVX_ASSERT_OFFSET(CollisionMask, rowBytes, 12);
QVX_ASSERT_OFFSET(CollisionMask, hotSpotX, 16);

namespace qvx {

inline constexpr std::int32_t kCollisionMaskHeaderSize = 44;

// Bytes of one mask row of `width` pixels: whole 16-pixel words.
constexpr std::int32_t MaskRowBytes(std::int32_t width) { return ((width + 15) >> 4) * 2; }

}  // namespace qvx
