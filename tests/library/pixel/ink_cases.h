// One row of an ink table: what a code gives for a source S over a
// destination D, through each routine of the ink's set.
#pragma once

#include <cstdint>

namespace qvx::pixel::testing {

struct InkCase {
  std::int32_t code;
  std::uint32_t parameter;
  std::uint32_t s, d, t;
  std::uint32_t pixel;     // S over D through the pixel routine (transparent ink blit)
  std::uint32_t row;       // S over D through the row routine (opaque ink blit)
  std::uint32_t fill;      // D under the constant T (skip runs of a compressed opaque ink blit)
  std::uint32_t fillZero;  // the same with T = 0
};

}  // namespace qvx::pixel::testing
