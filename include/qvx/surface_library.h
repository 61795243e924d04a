// The surface library's process-wide services: the prototypes from which
// surfaces of a depth, type and driver are made, the attach and detach of
// threads, and the unloading of the display drivers.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

class cSurfaceHandle;

// Stores in `prototype` the address of the prototype handle for a depth,
// a SurfaceType and a SurfaceDriver (5 and 6 load their driver on first
// use). The address stays valid until the prototypes are released or the
// drivers unloaded. True when the prototype's depth is the depth asked for.
QVXS2_API qvx::Bool32 GetSurfacePrototype(cSurfaceHandle** prototype, std::int32_t depth, std::int32_t type,
                                          std::int32_t driver);

// Registers the calling thread (counted); the first thread detects the
// processor features and builds the built-in prototypes.
QVXS2_API void AttachSurfaceLibrary();
// Undoes one attach of the calling thread; when the last thread leaves, the
// built-in prototypes are released.
QVXS2_API void DetachSurfaceLibraryThread();

// Forgets the drivers' prototypes (they are the drivers') and unloads both
// drivers; a driver that failed to load stays failed.
QVXS2_API void UnloadDisplayDrivers();
