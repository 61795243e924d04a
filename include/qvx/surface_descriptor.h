// The fields of a surface implementation from its width onward. Every pixel
// routine receives a pointer to them; the surface implementation class
// derives from this record so that the fields follow its table pointer.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct SharedPalette;
struct PixelRoutineRow;

using COLORREF32 = std::uint32_t;  // 0x00BBGGRR, as COLORREF

namespace qvx {
// The colour of three channels of 0..255, as RGB makes it, without the
// macro's casts.
constexpr COLORREF32 Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}
// One channel of a colour: shift 0 red, 8 green, 16 blue.
constexpr int ColourChannel(COLORREF32 colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }
}  // namespace qvx

struct SurfaceDescriptor {
  std::int32_t width;
  std::int32_t height;
  std::int32_t clipLeft;    // inclusive
  std::int32_t clipTop;     // inclusive
  std::int32_t clipRight;   // exclusive
  std::int32_t clipBottom;  // exclusive
  std::int32_t depth;        // 8, 15, 16, 24 or 32
  std::int32_t formatIndex;  // 0..4 for 8, 15, 16, 24, 32
  COLORREF32 transparentColor;
  std::uint32_t transparentValue;  // the transparent colour as a raw pixel value
  std::uint32_t flags;             // low byte: processor feature word; kAlphaOwned
  SharedPalette* palette;          // 8-bit surfaces only, counted
  std::uint8_t* allocation;
  std::uint8_t* pixels;  // row 0, the top row
  std::int32_t pitch;    // positive
  std::int32_t rowStep;  // signed: negative for bottom-up storage
  std::int32_t bytesPerPixel;
  std::int32_t orientation;  // 0 top-down, non-zero bottom-up
  std::uint8_t* alphaAllocation;
  std::uint8_t* alpha;  // alpha row 0, or null without an alpha plane
  std::int32_t alphaPitch;
  std::int32_t alphaRowStep;
  const PixelRoutineRow* routines;

  std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y) const {
    return pixels + static_cast<std::intptr_t>(y) * rowStep + static_cast<std::intptr_t>(x) * bytesPerPixel;
  }
  std::uint8_t* AlphaAddress(std::int32_t x, std::int32_t y) const {
    return alpha + static_cast<std::intptr_t>(y) * alphaRowStep + x;
  }
};

namespace qvx {

inline constexpr std::uint32_t kFeatureMmx = 0x1;
inline constexpr std::uint32_t kFeatureSse = 0x2;
inline constexpr std::uint32_t kFeatureSse2 = 0x4;
// The surface owns its alpha plane and frees it with itself.
inline constexpr std::uint32_t kAlphaOwned = 0x100;

}  // namespace qvx

QVX_ASSERT_SIZE_I686(SurfaceDescriptor, 92);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, depth, 24);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, flags, 40);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, palette, 44);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, pixels, 52);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, alpha, 76);
QVX_ASSERT_OFFSET_I686(SurfaceDescriptor, routines, 88);
