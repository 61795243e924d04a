/*
 * Accepts three surface kinds, and only with plain pixels and a routine row whose read, write and
 * fill entries are all present.
 */
#include "drawing/direct_pixels.h"

#include "pixel/routine_table.h"
#include "surfaces/memory/surface_memory.h"

namespace qvx::lib {

bool DrawsDirectly(cSurfaceImplementation& surface) {
  const std::int32_t kind = surface.GetKind();
  const bool ownKind = kind == kKindMemory || kind == kKindDibSection || kind == kKindDibSectionWithDC;
  const PixelRoutineRow* row = surface.routines;
  return ownKind && HasPlainPixels(surface) && row && row->getPixel && row->setPixel && row->fill;
}

}  // namespace qvx::lib
