// What the display driver asks the program to give back when it must
// release video memory: the frame surface's callback.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

// Registered on every frame surface with its application record as the
// user word.
void WINAPI ReleaseFrameDeviceResources(std::int32_t flag, Word application);

}  // namespace qvx::player
