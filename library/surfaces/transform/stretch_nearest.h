// Point-sampled stretch of a whole rectangle through the row-stretch
// routines of the source's format. Rows are sampled once per source row and
// repeated rows are copies of the row just written.
#pragma once

#include <cstdint>

#include "qvx/surface_descriptor.h"

namespace qvx::lib {

// Whether the row routines can stretch `sourceWidth` pixels to `destWidth`:
// they take the ratio (dest width x 65536) / source width in 32 bits, with
// room for the fraction they carry.
bool PointSamplingFits(std::int64_t destWidth, std::int64_t sourceWidth);

// Whether a format has both row-stretch routines.
bool HasStretchRoutines(std::int32_t formatIndex);

// Both surfaces locked by the caller, the source rectangle inside the source
// and the sizes accepted by PointSamplingFits and HasStretchRoutines.
// StretchNearest needs the destination rectangle inside the destination;
// StretchNearestClipped writes only what lies inside its clip rectangle.
void StretchNearest(SurfaceDescriptor& dest, std::int32_t destX, std::int32_t destY, const SurfaceDescriptor& source,
                    std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth, std::int32_t destHeight,
                    std::int32_t sourceWidth, std::int32_t sourceHeight);
void StretchNearestClipped(SurfaceDescriptor& dest, std::int32_t destX, std::int32_t destY,
                           const SurfaceDescriptor& source, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t destWidth, std::int32_t destHeight, std::int32_t sourceWidth,
                           std::int32_t sourceHeight);

}  // namespace qvx::lib
