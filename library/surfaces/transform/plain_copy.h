// Sources held in the transparent-run form have no pixel at (x, y) to read:
// the operations that sample single pixels (stretch, rotation) work from a
// plain copy instead, as the blits do.
#pragma once

#include "surfaces/owned_surface.h"

namespace qvx::lib {

// A plain copy of the whole surface, alpha plane included; null when it
// cannot be made.
OwnedSurface PlainCopyOf(cSurfaceImplementation& compressed);

}  // namespace qvx::lib
