// What the memory surfaces share: checked block sizes, the pixel-memory
// bracket, and rectangles clipped to a surface's clip rectangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "qvx/surface_implementation.h"

namespace qvx::lib {

// Pixel rows are addressed with 32-bit signed steps on the release target,
// so no block may exceed what such a step reaches.
inline constexpr std::int64_t kLargestBlock = 0x7FFFFFFF;

// Bytes in `rows` rows of `pitch` bytes plus `extra`; nothing when a size is
// negative or the block would be larger than kLargestBlock.
std::optional<std::size_t> CheckedBlockSize(std::int64_t pitch, std::int64_t rows, std::int64_t extra);

// Rows padded to 4 bytes, 16 bits a pixel for depth 15; nothing for a
// negative width, a depth outside 1..32 or a row beyond kLargestBlock.
std::optional<std::int32_t> PaddedPitch(std::int32_t width, std::int32_t depth);

// `block` rounded up to a multiple of 8.
std::uint8_t* AlignedTo8(void* block);

// Allocates `size` bytes as the surface's pixel block (`allocation`) and
// puts row 0 so that the block's first row starts at an 8-byte boundary:
// row 0 itself for top-down storage, the last row for bottom-up. The
// surface's height, pitch and row step must be set. False when memory is
// short, with nothing changed.
bool TakeAlignedBlock(cSurfaceImplementation& surface, std::size_t size);

// The lowest address of a surface's rows: row 0 top-down, the last row
// bottom-up.
std::uint8_t* LowestRow(const SurfaceDescriptor& surface);

// Lock() on construction and Unlock() on destruction when the lock held.
// Declared source first, destination second, they unlock in reverse.
class SurfaceLock {
 public:
  explicit SurfaceLock(cSurfaceImplementation* surface) : surface_(surface), held_(surface->Lock() != 0) {}
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock() {
    if (held_) surface_->Unlock();
  }
  explicit operator bool() const { return held_; }

 private:
  cSurfaceImplementation* surface_;
  bool held_;
};

struct SurfaceRect {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// The part of a rectangle inside the clip rectangle; nothing when empty.
std::optional<SurfaceRect> ClipToClipRect(const SurfaceDescriptor& surface, std::int32_t x, std::int32_t y,
                                          std::int32_t width, std::int32_t height);

// Whether the pixels are plain rows. A surface drawing from the
// transparent-run form has no rows to write bytes into: operations that
// address its memory directly refuse it.
bool HasPlainPixels(const SurfaceDescriptor& surface);
// Whether the surface draws from the transparent-run form: such a surface
// is a blit source only and is never written to.
bool HoldsRunForm(const SurfaceDescriptor& surface);

// Whether (x, y) lies inside the clip rectangle.
inline bool InsideClip(const SurfaceDescriptor& surface, std::int32_t x, std::int32_t y) {
  return x >= surface.clipLeft && x < surface.clipRight && y >= surface.clipTop && y < surface.clipBottom;
}

}  // namespace qvx::lib
