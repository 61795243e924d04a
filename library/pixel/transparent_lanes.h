// The transparent copy (op 3 without an alpha plane) on lanes: every source
// pixel whose raw value is not the key is copied. Pixels of 1, 2 and 3
// bytes are merged with the destination without a branch on the pixels:
// sprite outlines cut runs too short for a branch to predict. 4-byte pixels
// are few enough per vector that stores whole or skipped, where no pixel or
// every pixel is transparent, pay. The rows' remainders go pixel by pixel,
// reading each pixel's own bytes only.
//
// Every template here takes the lane set first (see alpha_lanes.h).
#pragma once

#include <cstdint>

#include "pixel/pixel_format.h"
#include "pixel/pixel_rect.h"

namespace qvx::pixel {

// The whole-vector part of one row of 1- or 2-byte pixels; returns the
// pixels done. A key that does not fit the pixel matches nothing.
template <class Lanes, std::int32_t kPixelBytes>
std::int32_t TransparentVectors12(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, std::uint32_t key) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes / kPixelBytes;
  std::int32_t i = 0;
  if (key > (kPixelBytes == 1 ? 0xFFu : 0xFFFFu)) {
    for (; i + kPixels <= w; i += kPixels) L::Store(d + kPixelBytes * i, L::Load(s + kPixelBytes * i));
    return i;
  }
  const auto keys = kPixelBytes == 1 ? L::Set8(static_cast<std::uint8_t>(key)) : L::Set16(static_cast<std::uint16_t>(key));
  for (; i + kPixels <= w; i += kPixels) {
    const auto source = L::Load(s + kPixelBytes * i);
    const auto hole = kPixelBytes == 1 ? L::Equal8(source, keys) : L::Equal16(source, keys);
    L::Store(d + kPixelBytes * i, L::Select(hole, L::Load(d + kPixelBytes * i), source));
  }
  return i;
}

// Per 48 bytes of 3-byte pixels, from the bits of the bytes that equal the
// key's byte at their place: the bits of the bytes of transparent pixels,
// those whose three bytes all match.
template <class Lanes>
constexpr std::uint64_t HoleBits24(std::uint64_t same) {
  const std::uint64_t pixels = same & (same >> 1) & (same >> 2) & 0x249249249249ull;  // bit 3j: pixel j
  return pixels * 7;  // the pixel's three bits; the pixels' bits are three apart, so nothing carries
}

// The key's bytes repeated with a period of three over three vectors.
template <class Lanes>
struct Keys24 {
  explicit Keys24(std::uint32_t key) {
    std::uint8_t pattern[3 * Lanes::kBytes];
    for (std::int32_t k = 0; k < 3 * Lanes::kBytes; ++k) pattern[k] = static_cast<std::uint8_t>(key >> (8 * (k % 3)));
    for (int k = 0; k < 3; ++k) vectors[k] = Lanes::Load(pattern + k * Lanes::kBytes);
  }
  typename Lanes::V vectors[3];
};

// 3-byte pixels: as many as a vector has bytes, in three vectors. Bytes are
// compared with the key's bytes at their place; a pixel is transparent where
// its three bytes all match.
template <class Lanes>
std::int32_t TransparentVectors24(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, const Keys24<Lanes>& keys) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes;
  std::int32_t i = 0;
  for (; i + kPixels <= w; i += kPixels) {
    const std::uint8_t* from = s + 3 * i;
    std::uint8_t* to = d + 3 * i;
    typename L::V source[3];
    std::uint32_t same[3];
    for (int k = 0; k < 3; ++k) {
      source[k] = L::Load(from + k * L::kBytes);
      same[k] = L::Mask8(L::Equal8(source[k], keys.vectors[k]));
    }
    std::uint32_t holes[3];
    if constexpr (L::kBytes == 16) {
      const std::uint64_t bits = HoleBits24<L>(same[0] | std::uint64_t{same[1]} << 16 | std::uint64_t{same[2]} << 32);
      for (int k = 0; k < 3; ++k) holes[k] = static_cast<std::uint32_t>(bits >> (16 * k)) & 0xFFFF;
    } else {
      static_assert(L::kBytes == 32);
      // Bytes 0-47 and 48-95, sixteen pixels each.
      const std::uint64_t low = HoleBits24<L>(same[0] | std::uint64_t{same[1] & 0xFFFF} << 32);
      const std::uint64_t high = HoleBits24<L>((same[1] >> 16) | std::uint64_t{same[2]} << 16);
      holes[0] = static_cast<std::uint32_t>(low);
      holes[1] = static_cast<std::uint32_t>(low >> 32) | static_cast<std::uint32_t>(high << 16);
      holes[2] = static_cast<std::uint32_t>(high >> 16);
    }
    for (int k = 0; k < 3; ++k) {
      const auto hole = L::ByteMaskOfBits(holes[k]);
      L::Store(to + k * L::kBytes, L::Select(hole, L::Load(to + k * L::kBytes), source[k]));
    }
  }
  return i;
}

// 4-byte pixels: two vectors at a time; stored whole where none is
// transparent, left where all are, merged otherwise.
template <class Lanes>
std::int32_t TransparentVectors32(const std::uint8_t* s, std::uint8_t* d, std::int32_t w, std::uint32_t key) {
  using L = Lanes;
  constexpr std::int32_t kPixels = L::kBytes / 4;
  const auto keys = L::Set32(key);
  std::int32_t i = 0;
  for (; i + 2 * kPixels <= w; i += 2 * kPixels) {
    const auto a = L::Load(s + 4 * i), b = L::Load(s + 4 * i + L::kBytes);
    const auto holeA = L::Equal32(a, keys), holeB = L::Equal32(b, keys);
    const std::uint32_t holesA = L::Mask8(holeA), holesB = L::Mask8(holeB);
    if ((holesA | holesB) == 0) {
      L::Store(d + 4 * i, a);
      L::Store(d + 4 * i + L::kBytes, b);
      continue;
    }
    if (holesA != L::kFullMask) L::Store(d + 4 * i, L::Select(holeA, L::Load(d + 4 * i), a));
    if (holesB != L::kFullMask) L::Store(d + 4 * i + L::kBytes, L::Select(holeB, L::Load(d + 4 * i + L::kBytes), b));
  }
  return i;
}

// The whole-vector part of a row, as a function of (source, destination,
// width) returning the pixels done; made once per rectangle.
template <class Lanes, std::int32_t kPixelBytes>
struct TransparentRowVectors {
  explicit TransparentRowVectors(std::uint32_t transparent) : key(transparent) {}
  std::int32_t operator()(const std::uint8_t* s, std::uint8_t* d, std::int32_t w) const {
    if constexpr (kPixelBytes == 4) {
      return TransparentVectors32<Lanes>(s, d, w, key);
    } else {
      return TransparentVectors12<Lanes, kPixelBytes>(s, d, w, key);
    }
  }
  std::uint32_t key;
};

// A key that does not fit three bytes matches nothing, which the pixel by
// pixel loop finds out.
template <class Lanes>
struct TransparentRowVectors<Lanes, 3> {
  explicit TransparentRowVectors(std::uint32_t key) : keys(key), fits(key <= 0xFFFFFF) {}
  std::int32_t operator()(const std::uint8_t* s, std::uint8_t* d, std::int32_t w) const {
    return fits ? TransparentVectors24<Lanes>(s, d, w, keys) : 0;
  }
  Keys24<Lanes> keys;
  bool fits;
};

template <class Lanes, class F>
void TransparentRect(const PixelRect& r, std::uint32_t key) {
  const TransparentRowVectors<Lanes, F::kBytes> vectors(key);
  const std::uint8_t* s = r.source;
  std::uint8_t* d = r.destination;
  for (std::int32_t y = 0; y < r.h; ++y, s += r.sourceStep, d += r.destinationStep) {
    for (std::int32_t i = vectors(s, d, r.w); i < r.w; ++i) {
      const std::uint32_t v = F::Load(s + F::kBytes * i);
      if (v != key) F::Store(d + F::kBytes * i, v);
    }
  }
}

}  // namespace qvx::pixel
