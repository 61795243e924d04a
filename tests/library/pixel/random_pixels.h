// Random test input for the vector loops: alpha planes made of runs (all 0,
// all 255 or mixed) of every length, so that whole vectors take each
// shortcut and each vector's edge falls inside a run; and the row widths
// around the vectors' sizes, so that every loop's remainder is exercised.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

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

}  // namespace qvx::pixel::testing
