// Filling memory with the repeated bytes of one pixel value, on lanes: one
// unaligned store for the head, then aligned stores of a 96-byte pattern
// (96 is a multiple of every pixel size and of every vector size), and one
// unaligned store that ends exactly at the last byte. Only the given bytes
// are written.
//
// Every template here takes the lane set first (see alpha_lanes.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qvx::pixel {

// Fills `bytes` bytes (a multiple of pixelBytes) from p with the raw value's
// low pixelBytes bytes, pixel after pixel.
template <class Lanes>
void FillPixels(std::uint8_t* p, std::size_t bytes, std::uint32_t raw, std::int32_t pixelBytes) {
  using L = Lanes;
  constexpr std::size_t kPeriod = 96;
  constexpr std::size_t kBytes = L::kBytes;
  if (bytes < kBytes) {
    for (std::size_t i = 0; i < bytes; i += static_cast<std::size_t>(pixelBytes)) {
      std::memcpy(p + i, &raw, static_cast<std::size_t>(pixelBytes));
    }
    return;
  }
  // Two periods, so that a vector may start anywhere in the first.
  std::uint8_t pattern[2 * kPeriod];
  for (std::size_t i = 0; i < sizeof pattern; ++i) {
    pattern[i] = static_cast<std::uint8_t>(raw >> (8 * (i % static_cast<std::size_t>(pixelBytes))));
  }
  std::uint8_t* const end = p + bytes;
  L::Store(p, L::Load(pattern));
  // The first aligned address past p; the head store covered what is before it.
  const std::size_t skip = kBytes - reinterpret_cast<std::uintptr_t>(p) % kBytes;
  std::uint8_t* q = p + skip;
  constexpr std::size_t kVectors = kPeriod / kBytes;
  typename L::V period[kVectors];
  for (std::size_t j = 0; j < kVectors; ++j) period[j] = L::Load(pattern + skip + j * kBytes);
  for (; q + kPeriod <= end; q += kPeriod) {
    for (std::size_t j = 0; j < kVectors; ++j) L::Store(q + j * kBytes, period[j]);
  }
  for (std::size_t j = 0; q + kBytes <= end; ++j, q += kBytes) L::Store(q, period[j]);
  if (q != end) L::Store(end - kBytes, L::Load(pattern + (bytes - kBytes) % kPeriod));
}

}  // namespace qvx::pixel
