// Internal services of a play window's surfaces and update list, shared by
// its window procedure, its update and its drawing operations.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/play_windows.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

// The window's drawing surface as it is now, null when none is attached
// (the handle's implementation is read each time: the caller may give the
// handle another surface).
cSurfaceImplementation* DrawingSurface(const PlayWindow* window);

// Surfaces of the display drivers present themselves.
constexpr bool IsDriverKind(std::int32_t kind) { return kind >= kKindDirect3D9Screen && kind <= kKindDirect3D8ImageTexture; }
constexpr bool IsDriverScreenKind(std::int32_t kind) {
  return kind == kKindDirect3D9Screen || kind == kKindDirect3D8Screen;
}

// Adds `rect` (normalised) to the list. Without `containedOnly` the list's
// rectangles stay disjoint: the new one absorbs every one it overlaps, the
// walk starting again after each union. With it, only a rectangle inside
// another is dropped, or replaces one it contains. A full list enlarges its
// first rectangle instead.
void AddRectToUpdateList(UpdateRectList& list, RECT rect, bool containedOnly);

// Fills an area of the drawing surface with the colour, or with its low
// byte as a palette index on surfaces of 8 bits.
void FillWindowSurfaceRect(PlayWindow* window, const RECT& rect, COLORREF colour);

// Copies an area of the drawing surface to the window (for WM_PAINT and
// WM_ERASEBKGND): nothing while updates are suspended; a display driver's
// screen surface presents itself; a stretched window gets the whole surface
// scaled to its client area. The update list is not touched.
void PresentPlayWindowArea(PlayWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height);

}  // namespace qvx::lib
