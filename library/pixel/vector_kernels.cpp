#include "pixel/vector_kernels.h"

#include <atomic>

namespace qvx::pixel {

namespace {

// Written at attach (and by tests), read by every blit that uses a kernel.
std::atomic<VectorLevel> g_level{VectorLevel::kSse2};

const VectorKernels& KernelsOf(VectorLevel level) {
  return level == VectorLevel::kAvx2 ? kAvx2Kernels : kSse2Kernels;
}

}  // namespace

const VectorKernels& Kernels() { return KernelsOf(g_level.load(std::memory_order_relaxed)); }

void SelectVectorLevel(VectorLevel level) { g_level.store(level, std::memory_order_relaxed); }

VectorLevel SelectedVectorLevel() { return g_level.load(std::memory_order_relaxed); }

}  // namespace qvx::pixel
