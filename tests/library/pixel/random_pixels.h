// Random test input for the vector loops: alpha planes made of runs (all 0,
// all 255 or mixed) of every length, so that whole vectors take each
// shortcut and each vector's edge falls inside a run; the row widths around
// the vectors' sizes, so that every loop's remainder is exercised; and a
// check of a whole alpha blit against a word formula.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "test_surface.h"

namespace qvx::pixel::testing {

inline std::vector<std::uint8_t> RandomAlphaRuns(std::mt19937& random, std::size_t n) {
  std::vector<std::uint8_t> alphas;
  std::uniform_int_distribution<int> length(1, 40), kind(0, 3);
  while (alphas.size() < n) {
    const int k = kind(random);
    for (int i = length(random); i > 0 && alphas.size() < n; --i) {
      alphas.push_back(k == 0 ? 0 : k == 1 ? 255 : static_cast<std::uint8_t>(random()));
    }
  }
  return alphas;
}

// 1 to 3 vectors' worth of pixels give every remainder; 259 is a long row.
inline const std::vector<std::int32_t>& VectorTestWidths() {
  static const std::vector<std::int32_t> widths = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 47, 48, 49, 63, 259};
  return widths;
}

// Fills h rows of w + 1 source pixels (random values under `mask`, alphas
// in runs) and of w + 2 destination pixels, blits the w pixels from source
// column 1 to destination column 2 through the source's row, and checks
// every destination pixel: outside the blit unchanged, inside the source
// pixel for alpha 255, the destination's for 0, mix(s, d, a) otherwise.
template <class Mix>
void CheckAlphaBlit(TestSurface& source, TestSurface& destination, std::uint32_t mask, std::mt19937& random, Mix mix,
                    const std::string& trace) {
  const std::int32_t w = source->width - 1, h = source->height;
  const std::vector<std::uint8_t> alphas = RandomAlphaRuns(random, static_cast<std::size_t>(w + 1) * h);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x <= w; ++x) {
      source.SetRaw(x, y, random() & mask);
      source.Alpha(x, y) = alphas[static_cast<std::size_t>(y) * (w + 1) + x];
    }
    for (std::int32_t x = 0; x < w + 2; ++x) destination.SetRaw(x, y, random() & mask);
  }
  const std::vector<std::uint32_t> original = destination.Pixels();
  source->routines->blitTransparent(destination.get(), 2, 0, source.get(), 1, 0, w, h);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w + 2; ++x) {
      const std::uint32_t d = original[static_cast<std::size_t>(y) * (w + 2) + x];
      std::uint32_t expected = d;
      if (x >= 2) {
        const std::uint32_t a = source.Alpha(x - 1, y), s = source.Raw(x - 1, y);
        expected = a == 0 ? d : a == 255 ? s : mix(s, d, a);
      }
      ASSERT_EQ(destination.Raw(x, y), expected) << trace << " w " << w << " at " << x << "," << y;
    }
  }
}

}  // namespace qvx::pixel::testing
