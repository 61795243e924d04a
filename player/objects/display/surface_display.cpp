/*
 * Asks the plug-in for a surface first and blits it to the window; only a null answer falls back
 * to the plug-in's own display routine, which runs without the window surface being fetched.
 */
#include "objects/display/surface_display.h"

#include "objects/object_display_support.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"

namespace qvx::player {

namespace {

}  // namespace

std::int32_t QVX_STDCALL DisplaySurfaceObject(ObjectHeader* object) {
  const ExtensionRunRoutines* routines = ExtensionRoutinesOf(*object);
  if (!routines || !routines->getRunObjectSurface) return 0;
  cSurfaceHandle* surface = routines->getRunObjectSurface(object);
  if (!surface) {
    if (routines->displayRunObject) routines->displayRunObject(object);
    return 0;
  }
  cSurfaceHandle* window = GetWindowSurface(WindowOf(*object), 0);
  if (!window) return 0;
  // These values stand for an object without a sprite part: an opaque copy with no ink effect.
  std::int32_t mode = qvx::kBlitOpaque;
  std::int32_t ink = 0;
  Word parameter = 0;
  std::uint32_t flags = 0;
  if (const ObjectSprite* part = SpriteOf(object)) {
    // One word packs three settings, so it is split by mask into the blit mode, the effect number
    // and the smoothing flag.
    const std::uint32_t word = part->ink;
    mode = (word & kSpriteInkTransparent) ? qvx::kBlitTransparent : qvx::kBlitOpaque;
    ink = static_cast<std::int32_t>(word & kSpriteInkEffect);
    parameter = part->inkParameter;
    flags = (word & kSpriteInkSmoothing) ? kBlitSmooth : 0;
  }
  surface->Blit(*window, object->displayLeft, object->displayTop, mode, ink, parameter, flags);
  return 0;
}

}  // namespace qvx::player
