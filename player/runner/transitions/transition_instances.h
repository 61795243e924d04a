// A running object transition: the transition object and the surfaces it
// works on, owned by the object's sprite part.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/transition_plugins.h"

class cSurfaceHandle;

namespace qvx::player {

inline constexpr std::uint16_t kTransitionAppears = 0;
inline constexpr std::uint16_t kTransitionDisappears = 1;

struct TransitionInstance {
  transitions::TransitionObject* object;
  cSurfaceHandle* background;  // what lies under the object (software display)
  cSurfaceHandle* work;        // what the transition draws into; null when it draws directly
  cSurfaceHandle* start;
  cSurfaceHandle* end;
  std::uint16_t mode;  // kTransitionAppears or kTransitionDisappears
  // The appear's start state, or the disappear's end state, is the
  // background: nothing was prepared there.
  bool startIsBackground;
  bool endIsBackground;
  bool backgroundSaved;
  RECT saved;  // x, y, width, height
  bool drawsDirectly;
  bool keepShape;
};

// A heap handle width x height of `prototype`'s class and depth, or null.
cSurfaceHandle* NewSurface(std::int32_t width, std::int32_t height, const cSurfaceHandle* prototype);
// Destroys and frees a heap handle; nothing for null.
void DeleteSurface(cSurfaceHandle*& surface);

// The prototype of the driver's render targets of `depth`, or null.
cSurfaceHandle* RenderTargetPrototype(std::int32_t depth);
bool DisplayDriverDraws();

// Clears a surface: an empty drawing pass with a display driver, else black.
void ClearSurface(cSurfaceHandle& surface);

// The instance of `record` for an image, or null when the transition
// object or a surface cannot be had (nothing is left behind).
TransitionInstance* CreateTransitionInstance(const std::uint8_t* record, cSurfaceHandle& image, std::uint16_t mode,
                                             bool keepShape);
void FreeTransitionInstance(TransitionInstance* instance);

}  // namespace qvx::player
