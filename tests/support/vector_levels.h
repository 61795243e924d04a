// The variants of the vector pixel kernels that this processor runs, and a
// scope that selects one through the library's seam (as attach does) and
// restores the previous one, so that a test checks every variant.
#pragma once

#include <vector>

#include "pixel/vector_kernels.h"
#include "surfaces/factory/processor_features.h"

namespace qvx::test {

inline std::vector<pixel::VectorLevel> SupportedVectorLevels() {
  std::vector<pixel::VectorLevel> levels{pixel::VectorLevel::kSse2};
  if (lib::VectorLevelOf(lib::ReadProcessorReport()) == pixel::VectorLevel::kAvx2) {
    levels.push_back(pixel::VectorLevel::kAvx2);
  }
  return levels;
}

inline const char* VectorLevelName(pixel::VectorLevel level) {
  return level == pixel::VectorLevel::kAvx2 ? "AVX2" : "SSE2";
}

class VectorLevelScope {
 public:
  explicit VectorLevelScope(pixel::VectorLevel level) : saved_(pixel::SelectedVectorLevel()) {
    pixel::SelectVectorLevel(level);
  }
  ~VectorLevelScope() { pixel::SelectVectorLevel(saved_); }
  VectorLevelScope(const VectorLevelScope&) = delete;
  VectorLevelScope& operator=(const VectorLevelScope&) = delete;

 private:
  pixel::VectorLevel saved_;
};

}  // namespace qvx::test
