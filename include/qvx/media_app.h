// The library's application object as the runtime program holds it: an
// opaque pointer that is created, switched between display modes and
// destroyed through the library, and the depth-mode words those calls speak.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

struct MediaApp;

namespace qvx {

// A mode word: the DepthMode in its low four bits, driver flags above.
inline constexpr std::uint32_t kDepthModeMask = 0x000F;
inline constexpr std::uint16_t kModeOfScreen = 0;  // an argument only: the screen's mode
inline constexpr std::uint16_t kMode1Bit = 1;
inline constexpr std::uint16_t kMode4Bit = 2;
inline constexpr std::uint16_t kMode8Bit = 3;  // palette
inline constexpr std::uint16_t kMode24Bit = 4;
inline constexpr std::uint16_t kMode4BitImage = 5;
inline constexpr std::uint16_t kMode15Bit = 6;  // 5-5-5
inline constexpr std::uint16_t kMode16Bit = 7;  // 5-6-5
inline constexpr std::uint16_t kMode32Bit = 8;
inline constexpr std::uint16_t kLastDepthMode = kMode32Bit;
// Surfaces come from an outside display driver; with kModeDirect3D8 it is
// the Direct3D 8 one, else the Direct3D 9 one.
inline constexpr std::uint32_t kModeDisplayDriver = 0x10;
inline constexpr std::uint32_t kModeDirect3D8 = 0x80;

inline constexpr std::uint32_t kLibraryVersion = 0x00030118;

}  // namespace qvx

// A new application object in the 8-bit mode with the given palette (0: the
// default palette), registered with the calling thread; null when memory is
// short.
QVXS2_API MediaApp* CreateMediaApp(HINSTANCE instance, HPALETTE palette);
// Chooses the application's mode (0: the screen's; a driver with
// kModeDisplayDriver, Direct3D 9 first unless kModeDirect3D8 asks for 8),
// rebuilds its off-screen surface and gives every play window the new mode.
// The resulting mode word; 0 for a null application.
QVXS2_API std::uint32_t SetMediaAppDisplayMode(MediaApp* app, std::uint32_t mode);
// Stops the application's sounds, destroys its play windows, frees its
// banks, palette and surfaces and the object itself. Null, or a call made
// while the object is being destroyed, does nothing.
QVXS2_API void DestroyMediaApp(MediaApp* app);
QVXS2_API std::uint32_t GetLibraryVersion();
