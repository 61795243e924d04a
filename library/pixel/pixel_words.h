// Unaligned word access and the 32-bit pixel <-> COLORREF conversions that
// every 32-bit routine uses. Pixels of image surfaces and of transparent-run
// forms need not be 4-byte aligned, so words are read and written through
// memcpy, which compiles to a single unaligned move on x86.
#pragma once

#include <cstdint>
#include <cstring>

#include "qvx/surface_descriptor.h"

namespace qvx::pixel {

inline std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

inline std::uint16_t Load16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, sizeof v); }

// Red and blue exchanged; the fourth byte and the COLORREF's top byte dropped.
constexpr std::uint32_t PixelFormOf(COLORREF32 colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF32 ColorrefOfPixel(std::uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

static_assert(PixelFormOf(0xFF332211) == 0x00112233);
static_assert(ColorrefOfPixel(0x80112233) == 0x00332211);

// Byte distance of pixel (x, y) from row 0, through the signed row step.
inline std::intptr_t RowOffset(std::int32_t y, std::int32_t rowStep) {
  return static_cast<std::intptr_t>(y) * rowStep;
}

}  // namespace qvx::pixel
