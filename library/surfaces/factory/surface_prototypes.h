// The prototype stores: zero-sized surfaces that exist only to be copied by
// cSurfaceHandle::Create. One per class and depth for the built-in classes
// (built when the first thread attaches the library), and one per surface
// type 4..7 for each display driver (supplied by the driver when it loads).
// Each entry is a handle at a fixed address; an empty entry points at the
// shared empty surface.
#pragma once

#include <cstdint>

#include "qvx/surface_handle.h"

namespace qvx::lib {

inline constexpr std::int32_t kFirstDriverType = kTypeDriverScreen;
inline constexpr std::int32_t kDriverTypeCount = 4;

// The depth a request is served with: up to 8 -> 8, 9..15 -> 15, 16,
// 17..24 -> 24, above 24 -> 32.
std::int32_t SupportedDepthOf(std::int32_t depth);

// Fills the built-in stores, releasing what they held.
void BuildDefaultPrototypes();
// Releases and empties the built-in stores; empties the driver stores
// without releasing (their surfaces are the drivers').
void ReleaseAllPrototypes();

// The built-in prototypes of a depth (rounded to a supported one).
cSurfaceHandle* MemoryPrototype(std::int32_t depth);
cSurfaceHandle* DibSectionPrototype(std::int32_t depth);
cSurfaceHandle* DibWithDCPrototype(std::int32_t depth);
cSurfaceHandle* AlphaPrototype();
// A driver's prototype of a surface type 4..7.
cSurfaceHandle* DriverPrototype(bool direct3D9, std::int32_t type);
// Empties a driver entry without releasing what it held.
void ForgetDriverPrototype(cSurfaceHandle& entry);

// The prototype that really makes a surface of at most 8 x 8: driver
// screens, and render targets other than the driver's own render
// prototype, give way to the DIB-section prototype of their depth.
cSurfaceImplementation* PrototypeForTinySurface(cSurfaceImplementation* prototype);

}  // namespace qvx::lib
