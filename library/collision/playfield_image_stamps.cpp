// Bank images stamped into the play-field planes through their full masks.
#include "qvx/images.h"
#include "qvx/playfield_images.h"
#include "windows/play_window.h"

namespace lib = qvx::lib;

// Fetches the mask of a bank image and stamps it into the planes of a play window, doing nothing
// when the window is null; bit 0 of value sets or clears the obstacle pixels, bit 1 the platform
// pixels.
void StampImageInPlayfield(PlayWindow* window, std::int32_t index, std::int32_t x, std::int32_t y,
                           std::uint32_t value) {
  if (!window) return;
  constexpr std::uint32_t kBothPlanes = lib::PlayfieldMasks::kObstaclePlane | lib::PlayfieldMasks::kPlatformPlane;
  lib::PlanesOf(window).StampMask(GetImageMask(window->app, index, 0), x, y, kBothPlanes, value);
}

void StampImagePlatformTop(PlayWindow* window, std::int32_t index, std::int32_t x, std::int32_t y) {
  if (!window) return;
  lib::PlanesOf(window).StampMaskTop(GetImageMask(window->app, index, 0), x, y);
}
