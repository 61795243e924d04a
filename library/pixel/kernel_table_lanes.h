// The table of one variant's kernels, from its lane sets: Lanes for every
// kernel but the 24-bit alpha blend, which takes 16-byte lanes (Lanes16)
// that can spread its alphas.
//
// Every template here takes the lane sets first (see alpha_lanes.h).
#pragma once

#include "pixel/alpha_lanes.h"
#include "pixel/blend16_lanes.h"
#include "pixel/convert_lanes.h"
#include "pixel/fill_lanes.h"
#include "pixel/transparent_lanes.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel {

template <class Lanes, class Lanes16>
constexpr VectorKernels KernelTableOf() {
  using L = Lanes;
  return {
      .transparent = {TransparentRect<L, Pixels8>, TransparentRect<L, Pixels16>, TransparentRect<L, Pixels24>,
                      TransparentRect<L, Pixels32>},
      .alpha32Plain = AlphaRows<L, AlphaPixels32<L, false>>,
      .alpha32Mmx = AlphaRows<L, AlphaPixels32<L, true>>,
      .alpha24 = AlphaRows24<Lanes16>,
      .alpha16 = {AlphaRows<L, AlphaPixels16<L, Layout555>>, AlphaRows<L, AlphaPixels16<L, Layout565>>},
      .blend16 = {BlendRows16<L, Layout555>, BlendRows16<L, Layout565>},
      .blendKeyed16 = {BlendKeyedRows16<L, Layout555>, BlendKeyedRows16<L, Layout565>},
      .packNonZero16 = {PackNonZeroRow16<L, Layout555>, PackNonZeroRow16<L, Layout565>},
      .fill = FillPixels<L>,
  };
}

}  // namespace qvx::pixel
