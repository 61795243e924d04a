// The kernels on SSE2's 16-byte lanes: the baseline of both targets.
#include "pixel/alpha_lanes.h"
#include "pixel/blend16_lanes.h"
#include "pixel/convert_lanes.h"
#include "pixel/fill_lanes.h"
#include "pixel/transparent_lanes.h"
#include "pixel/lanes128.h"
#include "pixel/vector_kernels.h"

namespace qvx::pixel {

const VectorKernels kSse2Kernels = {
    .transparent = {TransparentRect<Lanes128, Pixels8>, TransparentRect<Lanes128, Pixels16>, TransparentRect<Lanes128, Pixels24>,
                    TransparentRect<Lanes128, Pixels32>},
    .alpha32Plain = AlphaRows32<Lanes128, false>,
    .alpha32Mmx = AlphaRows32<Lanes128, true>,
    .alpha24 = AlphaRows24<Lanes128>,
    .alpha16 = {AlphaRows16<Lanes128, Layout555>, AlphaRows16<Lanes128, Layout565>},
    .blend16 = {BlendRows16<Lanes128, Layout555>, BlendRows16<Lanes128, Layout565>},
    .blendKeyed16 = {BlendKeyedRows16<Lanes128, Layout555>, BlendKeyedRows16<Lanes128, Layout565>},
    .packNonZero16 = {PackNonZeroRow16<Lanes128, Layout555>, PackNonZeroRow16<Lanes128, Layout565>},
    .fill = FillPixels<Lanes128>,
};

}  // namespace qvx::pixel
