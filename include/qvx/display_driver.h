// The outside display drivers: "qvx2d3d9.dll" (Direct3D 9) and
// "qvx2d3d8.dll" (Direct3D 8), DLLs in the library's folder that supply
// surface classes for the screen, render targets and textures. The library
// binds three stdcall entry points by name; all three must exist.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

class cSurfaceImplementation;

namespace qvx {

// Called once after loading; 0 means the driver cannot be used.
using DisplayDriverInitialize = Bool32(WINAPI*)();
// Resolved with the others; the library never calls it.
using DisplayDriverFree = void(WINAPI*)();
// The prototype of a driver surface type 4..7 (screen, render target,
// texture, texture of a bank image), or null. The driver keeps it.
using DisplayDriverGetPrototype = cSurfaceImplementation*(WINAPI*)(std::int32_t type);

inline constexpr char kDriverInitializeName[] = "SEInitialize";
inline constexpr char kDriverFreeName[] = "SEFree";
inline constexpr char kDriverGetPrototypeName[] = "SEGetSIPrototype";

inline constexpr wchar_t kDirect3D9DriverFile[] = L"qvx2d3d9.dll";
inline constexpr wchar_t kDirect3D8DriverFile[] = L"qvx2d3d8.dll";

}  // namespace qvx
