// The shared palettes that the program registers its frames' palettes as.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct SharedPalette;

// The calling thread's palette equal to `palette` (all 256 entries; pure black
// and (8,0,0) count as equal in entries 1..255) with one more reference, or a
// new one; null when the thread is not registered or memory is short. A
// palette of fewer than 256 entries is read as padded with black.
QVXS2_API SharedPalette* AcquireSharedPalette(const LOGPALETTE* palette);
QVXS2_API void ReleaseSharedPalette(SharedPalette* palette);

struct MediaApp;

// The entry's colour in a depth mode's palette, 0 without a palette or outside it.
QVXS2_API COLORREF GetModePaletteColor(MediaApp* app, std::int32_t mode, std::int32_t index);
// The application's black index; 4 without an application.
QVXS2_API std::int32_t GetMediaAppBlackIndex(MediaApp* app);
