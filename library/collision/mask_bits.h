// Bit rows of masks and play-field planes, read and written many pixels at
// a time: a row is loaded from any pixel on as one 64-bit group (bit 0 =
// that pixel), so two rows at different sub-byte offsets meet with one
// shift each and no per-pixel work.
#pragma once

#include <cstdint>
#include <cstring>

#include "qvx/collision_mask.h"

namespace qvx::lib {

// Pixels handled per group: a 64-bit load shifted by up to 7 bits keeps 57.
inline constexpr std::int32_t kGroupPixels = 56;

// The low n bits set, for 0 <= n <= 64.
constexpr std::uint64_t LowBits(std::int32_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The pixels of a row from pixel x on, in bits 0 to kGroupPixels - 1 and
// more; bytes past `rowBytes` read as 0, so no load leaves the row. Near the
// row's end the row's last 8 bytes are loaded and shifted down; rows
// shorter than 8 bytes are gathered byte by byte.
inline std::uint64_t LoadPixels(const std::uint8_t* row, std::int64_t rowBytes, std::int64_t x) {
  const std::int64_t byte = x >> 3;
  std::uint64_t group = 0;
  if (byte + 8 <= rowBytes) {
    std::memcpy(&group, row + byte, 8);
  } else if (byte >= rowBytes) {
    return 0;
  } else if (rowBytes >= 8) {
    std::memcpy(&group, row + rowBytes - 8, 8);
    group >>= 8 * (byte - (rowBytes - 8));
  } else {
    for (std::int64_t i = rowBytes - 1; i >= byte; --i) group = group << 8 | row[i];
  }
  return group >> (x & 7);
}

// Sets (set) or clears the pixels of `pixels` (n of them, n <= kGroupPixels)
// in a row from pixel x on. The row must hold pixel x + n - 1.
inline void WritePixels(std::uint8_t* row, std::int64_t x, std::uint64_t pixels, std::int32_t n, bool set) {
  const std::int64_t byte = x >> 3;
  const std::int32_t shift = static_cast<std::int32_t>(x & 7);
  const auto length = static_cast<std::size_t>((shift + n + 7) >> 3);
  std::uint64_t group = 0;
  std::memcpy(&group, row + byte, length);
  const std::uint64_t bits = (pixels & LowBits(n)) << shift;
  group = set ? group | bits : group & ~bits;
  std::memcpy(row + byte, &group, length);
}

// Sets or clears pixels first..last (inclusive) of a row.
inline void FillPixels(std::uint8_t* row, std::int64_t first, std::int64_t last, bool set) {
  const std::int64_t firstByte = first >> 3;
  const std::int64_t lastByte = last >> 3;
  const auto head = static_cast<std::uint8_t>(0xFFu << (first & 7));
  const auto tail = static_cast<std::uint8_t>(0xFFu >> (7 - (last & 7)));
  auto apply = [set](std::uint8_t& byte, std::uint8_t bits) {
    byte = set ? static_cast<std::uint8_t>(byte | bits) : static_cast<std::uint8_t>(byte & ~bits);
  };
  if (firstByte == lastByte) {
    apply(row[firstByte], static_cast<std::uint8_t>(head & tail));
    return;
  }
  apply(row[firstByte], head);
  if (lastByte > firstByte + 1) {
    std::memset(row + firstByte + 1, set ? 0xFF : 0, static_cast<std::size_t>(lastByte - firstByte - 1));
  }
  apply(row[lastByte], tail);
}

inline bool PixelAt(const std::uint8_t* row, std::int64_t x) { return (row[x >> 3] >> (x & 7)) & 1; }

// Calls hit(x) for each set pixel x of a row in [first, end), left to
// right, until it answers true; answers whether one did. Empty groups cost
// one load, so the work follows the set pixels.
template <typename Hit>
bool AnySetPixel(const std::uint8_t* row, std::int64_t rowBytes, std::int64_t first, std::int64_t end, Hit hit) {
  for (std::int64_t x = first; x < end; x += kGroupPixels) {
    const auto n = static_cast<std::int32_t>(end - x < kGroupPixels ? end - x : kGroupPixels);
    std::uint64_t pixels = LoadPixels(row, rowBytes, x) & LowBits(n);
    while (pixels) {
      if (hit(x + __builtin_ctzll(pixels))) return true;
      pixels &= pixels - 1;
    }
  }
  return false;
}

}  // namespace qvx::lib
