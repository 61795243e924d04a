/*
 * Takes the blend from the kernel table by source surface alone.
 */
#include "pixel/alpha32.h"

namespace qvx::pixel::p32 {

RectKernel AlphaKernelFor(const SurfaceDescriptor* s) {
  return UsesMmx(s) ? Kernels().alpha32Mmx : Kernels().alpha32Plain;
}

}  // namespace qvx::pixel::p32
