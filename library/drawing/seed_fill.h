// Heckbert's scanline seed fill ("A Seed Fill Algorithm", Graphics Gems):
// runs of inside pixels are set row by row, and a stack of segments
// remembers the rows above and below still to look at, including the
// parts that overhang the run they came from.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qvx::lib {

// A run [left, right] of row y whose neighbour row y + direction is still
// to be scanned.
struct FillSegment {
  std::int32_t y;
  std::int32_t left;
  std::int32_t right;
  std::int32_t direction;
};

// The pixels set, inclusive.
struct FilledBox {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// Fills from (x, y) on a surface of width x height. `pixels` answers
// Inside(x, y), which must turn false once a pixel is set, and sets runs
// with SetRun(left, right, y). A segment pushed onto a full stack is
// dropped. At most `pixelLimit` pixels are set: where set pixels do not
// read back as set (a device mapping colours), the fill still ends.
template <typename Pixels>
void SeedFill(Pixels& pixels, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              FillSegment* stack, std::int32_t capacity, std::int64_t pixelLimit, FilledBox& box) {
  std::int32_t count = 0;
  auto push = [&](std::int32_t row, std::int32_t left, std::int32_t right, std::int32_t direction) {
    const std::int64_t next = std::int64_t{row} + direction;
    if (count < capacity && next >= 0 && next < height) stack[count++] = FillSegment{row, left, right, direction};
  };
  std::int64_t budget = pixelLimit;
  auto setRun = [&](std::int32_t left, std::int32_t right, std::int32_t row) {
    pixels.SetRun(left, right, row);
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
    box.top = std::min(box.top, row);
    box.bottom = std::max(box.bottom, row);
    budget -= std::int64_t{right} - left + 1;
  };

  push(y, x, x, 1);
  push(y + 1, x, x, -1);  // the seed's own row, scanned first
  while (count > 0 && budget > 0) {
    const FillSegment segment = stack[--count];
    const std::int32_t direction = segment.direction;
    const std::int32_t row = segment.y + direction;
    const std::int32_t x1 = segment.left;
    const std::int32_t x2 = segment.right;

    std::int32_t px = x1;
    while (px >= 0 && pixels.Inside(px, row)) --px;
    bool skip = px >= x1;
    std::int32_t left = px + 1;
    if (!skip) {
      setRun(left, x1, row);
      if (left < x1) push(row, left, x1 - 1, -direction);  // leak on the left
      px = x1 + 1;
    }
    do {
      if (!skip) {
        const std::int32_t start = px;
        while (px < width && pixels.Inside(px, row)) ++px;
        if (px > start) setRun(start, px - 1, row);
        push(row, left, px - 1, direction);
        if (px > x2 + 1) push(row, x2 + 1, px - 1, -direction);  // leak on the right
      }
      skip = false;
      for (++px; px <= x2 && !pixels.Inside(px, row); ++px) {
      }
      left = px;
    } while (px <= x2);
  }
}

}  // namespace qvx::lib
