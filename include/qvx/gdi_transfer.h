// Copying between device contexts through a device-independent bitmap.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

// Copies the area (0, 0, sourceWidth, sourceHeight) of `source` through a
// DIB of the source's bit depth and draws it stretched into the destination
// rectangle, realizing the DIB's palette in `dest` at 8 bits or less. With
// `pumpMessages` the thread's pending messages are dispatched first; with
// `keepAspect` the destination size keeps the source's proportions. The
// StretchDIBits result, or 0 on failure (and for an empty source).
QVXS2_API std::int32_t BlitDibToDC(HDC source, HDC dest, std::int32_t sourceX, std::int32_t sourceY,
                                   std::int32_t destX, std::int32_t destY, std::int32_t sourceWidth,
                                   std::int32_t sourceHeight, std::int32_t destWidth, std::int32_t destHeight,
                                   qvx::Bool32 pumpMessages, qvx::Bool32 keepAspect);
