// The kernels on SSE2's 16-byte lanes: the baseline of both targets.
#include "pixel/kernel_table_lanes.h"
#include "pixel/lanes128.h"

namespace qvx::pixel {

constinit const VectorKernels kSse2Kernels = KernelTableOf<Lanes128, Lanes128>();

}  // namespace qvx::pixel
