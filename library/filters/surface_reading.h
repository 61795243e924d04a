// Reading an open image file session into a surface: fitting the surface
// to the file, its palette, its pixels and alpha, its transparent colour.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/image_files.h"
#include "qvx/surface_handle.h"

namespace qvx::lib {

// Makes `surface` the file's depth (at least 8 bits, unless kLoadKeepDepth)
// and size, each time with `remembered` as its transparent colour again (or
// none with kLoadNoTransparentColor); false when a surface cannot be made.
bool FitSurfaceToFile(ImageFileSession& session, cSurfaceHandle& surface, COLORREF32 remembered,
                      std::uint32_t flags);
// Gives an indexed surface the file's palette, or with kLoadKeepPalette
// returns the surface's palette for the filter to convert to (else null).
const LOGPALETTE* MatchPalette(ImageFileSession& session, cSurfaceHandle& surface, std::uint32_t flags);
// Reads the next image or frame into the surface's pixels at its own size,
// pitch and depth, and the file's alpha into an alpha channel; a session code.
std::uint32_t ReadIntoSurface(ImageFileSession& session, cSurfaceHandle& surface, const LOGPALETTE* palette);
// The file's transparent colour when it names one, else with
// kLoadTransparentFromCorner pixel (0, 0), else `remembered`; none with
// kLoadNoTransparentColor.
void TakeTransparentColor(ImageFileSession& session, cSurfaceHandle& surface, COLORREF32 remembered,
                          std::uint32_t flags);

}  // namespace qvx::lib
