// How a handle gives up and takes implementations: it owns one reference,
// released through the implementation's Release, except the shared empty
// surface, which is never released.
#pragma once

#include "qvx/surface_handle.h"
#include "surfaces/error_surface.h"

namespace qvx::lib {

inline bool IsSharedEmptySurface(const cSurfaceImplementation* implementation) {
  return implementation == SharedErrorSurface();
}

// Releases what the handle holds and leaves it empty.
inline void EmptyHandle(cSurfaceHandle& handle) {
  cSurfaceImplementation* held = handle.implementation;
  handle.implementation = SharedErrorSurface();
  if (!IsSharedEmptySurface(held)) held->Release();
}

// Puts `implementation` in place of what the handle holds (null: empty).
// The old one is released after the new one is in place, so replacing a
// surface by one made from it never reads a released object.
inline void ReplaceImplementation(cSurfaceHandle& handle, cSurfaceImplementation* implementation) {
  cSurfaceImplementation* held = handle.implementation;
  handle.implementation = implementation ? implementation : SharedErrorSurface();
  if (held != handle.implementation && !IsSharedEmptySurface(held)) held->Release();
}

// Records why an operation refused and answers its failure result.
inline Bool32 RefuseWith(cSurfaceHandle& handle, std::uint32_t error) {
  handle.lastError = error;
  return 0;
}

}  // namespace qvx::lib
