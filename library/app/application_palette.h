// The palette of an application object and of its play windows: which
// SharedPalette the application draws with, and its selection into the
// windows' device contexts and drawing surfaces.
#pragma once

#include <windows.h>

#include "qvx/abi.h"

struct MediaApp;
struct PlayWindow;
struct SharedPalette;

// Replaces the application's palette when the one given differs (the
// SharedPalette, or without one the GDI palette) and, in the 8-bit mode,
// gives it to every window that had the old one selected.
QVXS2_API void SetMediaAppPalette(MediaApp* app, HPALETTE gdiPalette, SharedPalette* palette);
// Takes the application's palette from a GDI palette when it differs and,
// in the 8-bit mode, selects it into every window.
QVXS2_API void RealizeMediaAppPalette(MediaApp* app, HPALETTE gdiPalette);

namespace qvx::lib {

// The application's palette becomes `palette` (referenced), or without one
// the palette read from `gdiPalette` (without that too, the 256-colour
// default). The record takes `gdiPalette` as its GDI palette, and an 8-bit
// off-screen surface takes the palette.
void SetMediaAppPaletteObject(MediaApp* app, HPALETTE gdiPalette, SharedPalette* palette);
// Selects the palette's GDI palette into the window's kept device context
// (unless another window holds a full-screen mode without allowing it) and
// gives the palette to the window's drawing surface.
void SelectWindowPalette(PlayWindow* window, SharedPalette* palette);
// Selects back the palette the kept device context had before the first
// selection and clears both palette fields.
void RestoreWindowPalette(PlayWindow* window);

}  // namespace qvx::lib
