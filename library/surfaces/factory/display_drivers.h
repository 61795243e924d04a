// The two optional display drivers: found beside the library file, loaded on
// the first request for their surfaces, asked for their prototypes, and
// unloaded when the runtime program shuts down. A driver that failed to
// load is not tried again in the life of the process.
#pragma once

#include <cstdint>

namespace qvx::lib {

// Loads the driver when it is not loaded yet (or loaded without a screen
// prototype); true when its screen prototype is present.
bool LoadDisplayDriver(bool direct3D9);

enum class DisplayDriverState { kNotLoaded, kLoaded, kFailed };
DisplayDriverState DisplayDriverStateOf(bool direct3D9);

}  // namespace qvx::lib
