// The destination walk of the rotation by any angle. Each destination pixel
// (i, j), addressed at its top-left corner, samples the source point that
// the inverse turn gives; the point moves by two additions per pixel.
#pragma once

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "qvx/surface_descriptor.h"
#include "surfaces/transform/rotation_math.h"

namespace qvx::lib {

// Where destination pixel (0, 0) samples the source, and how the point moves
// one pixel right (by (cosine, sine)) and one row down (by (-sine, cosine)).
struct RotationWalk {
  float startX;
  float startY;
  Turn turn;
};

inline RotationWalk WalkOf(const SurfaceDescriptor& source, const SurfaceDescriptor& dest, Turn turn) {
  const float halfW = static_cast<float>(source.width) / 2.0f;
  const float halfH = static_cast<float>(source.height) / 2.0f;
  const float halfDestW = static_cast<float>(dest.width) / 2.0f;
  const float halfDestH = static_cast<float>(dest.height) / 2.0f;
  return RotationWalk{halfW - halfDestW * turn.cosine + halfDestH * turn.sine,
                      halfH - halfDestW * turn.sine - halfDestH * turn.cosine, turn};
}

// Calls pixel(destination address, sx, sy) for every destination pixel.
template <std::int32_t kBytes, class Pixel>
void ForEachRotatedPixel(SurfaceDescriptor& dest, const RotationWalk& walk, Pixel pixel) {
  float rowX = walk.startX;
  float rowY = walk.startY;
  for (std::int32_t j = 0; j < dest.height; ++j) {
    std::uint8_t* out = dest.PixelAddress(0, j);
    float x = rowX;
    float y = rowY;
    for (std::int32_t i = 0; i < dest.width; ++i, out += kBytes) {
      pixel(out, x, y);
      x += walk.turn.cosine;
      y += walk.turn.sine;
    }
    rowX -= walk.turn.sine;
    rowY += walk.turn.cosine;
  }
}

// The source index nearest to a coordinate, rounded as the processor
// rounds (halves to even) in one instruction on both targets; false outside
// [0, limit).
inline bool NearestIndex(float coordinate, std::int32_t limit, std::int32_t& index) {
  // Also false for NaN, and keeps the conversion inside 32 bits.
  if (!(coordinate > -1.0f && coordinate < static_cast<float>(limit) + 1.0f)) return false;
  index = _mm_cvtss_si32(_mm_set_ss(coordinate));
  return index >= 0 && index < limit;
}

// Without smoothing: the nearest source pixel's raw value, or the background.
template <std::int32_t kBytes>
void RotateNearest(const SurfaceDescriptor& source, SurfaceDescriptor& dest, const RotationWalk& walk,
                   std::uint32_t background) {
  ForEachRotatedPixel<kBytes>(dest, walk, [&](std::uint8_t* out, float sx, float sy) {
    std::int32_t x;
    std::int32_t y;
    if (NearestIndex(sx, source.width, x) && NearestIndex(sy, source.height, y)) {
      std::memcpy(out, source.PixelAddress(x, y), kBytes);
    } else {
      std::memcpy(out, &background, kBytes);
    }
  });
}

struct Channels {
  float red;
  float green;
  float blue;
};

inline Channels ChannelsOf(COLORREF32 c) {
  return {static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF), static_cast<float>((c >> 16) & 0xFF)};
}

// With smoothing: the four pixels around the point, weighted by its
// fraction. `Access` reads a source pixel as a COLORREF, tells whether it
// is the transparent colour and stores a COLORREF into the destination.
template <class Access>
void RotateSmoothed(const SurfaceDescriptor& source, SurfaceDescriptor& dest, const RotationWalk& walk,
                    std::uint32_t background, COLORREF32 backgroundColour, bool transparencyTest,
                    const Access& access) {
  constexpr std::int32_t kBytes = Access::kBytes;
  const auto w = static_cast<float>(source.width);
  const auto h = static_cast<float>(source.height);
  const std::intptr_t down = source.rowStep;
  ForEachRotatedPixel<kBytes>(dest, walk, [&](std::uint8_t* out, float sx, float sy) {
    if (!(sx >= 0.0f && sx < w && sy >= 0.0f && sy < h)) {
      std::memcpy(out, &background, kBytes);
      return;
    }
    const auto x = static_cast<std::int32_t>(sx);
    const auto y = static_cast<std::int32_t>(sy);
    const float fx = sx - static_cast<float>(x);
    const float fy = sy - static_cast<float>(y);
    const std::uint8_t* p = source.PixelAddress(x, y);
    if (transparencyTest && access.IsTransparent(p)) {
      access.Store(out, backgroundColour);
      return;
    }
    const COLORREF32 c00 = access.Load(p);
    const bool right = x + 1 < source.width;
    const bool below = y + 1 < source.height;
    // A neighbour beyond the edge, or transparent, stands in as (x, y).
    auto neighbour = [&](bool exists, const std::uint8_t* q) {
      if (!exists || (transparencyTest && access.IsTransparent(q))) return c00;
      return access.Load(q);
    };
    const COLORREF32 c10 = neighbour(right, p + kBytes);
    const COLORREF32 c01 = neighbour(below, p + down);
    const COLORREF32 c11 = neighbour(right && below, p + down + kBytes);
    const float w00 = (1.0f - fx) * (1.0f - fy);
    const float w10 = fx * (1.0f - fy);
    const float w01 = (1.0f - fx) * fy;
    const float w11 = fx * fy;
    const Channels a = ChannelsOf(c00), b = ChannelsOf(c10), c = ChannelsOf(c01), d = ChannelsOf(c11);
    auto mix = [&](float Channels::*channel) {
      return static_cast<std::uint32_t>(a.*channel * w00 + b.*channel * w10 + c.*channel * w01 + d.*channel * w11 +
                                        0.5f);
    };
    access.Store(out, mix(&Channels::red) | (mix(&Channels::green) << 8) | (mix(&Channels::blue) << 16));
  });
}

}  // namespace qvx::lib
