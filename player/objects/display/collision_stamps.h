// Stamping backdrops into the play-field planes as the layers are rebuilt:
// obstacles set both planes, platforms their top rows in the platform
// plane, and anything else clears its area unless the planes were just
// cleared.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "qvx/playfield_planes.h"

namespace qvx::player {

// Plane values: set both planes, clear both, or the platform plane.
inline constexpr std::uint32_t kStampSet = 3;
inline constexpr std::uint32_t kStampClear = 0;
inline constexpr std::uint32_t kStampPlatform = 2;
inline constexpr std::int32_t kPlatformTopRows = 6;

// The rectangle, right and bottom exclusive.
inline void StampRect(PlayWindow* window, const RECT& rect, std::uint32_t value) {
  FillPlayfieldMaskRect(window, rect.left, rect.top, rect.right - 1, rect.bottom - 1, value);
}
// Its top rows in the platform plane.
inline void StampPlatformTopRect(PlayWindow* window, const RECT& rect) {
  FillPlayfieldMaskRect(window, rect.left, rect.top, rect.right - 1,
                        std::min<std::int32_t>(rect.top + kPlatformTopRows, rect.bottom) - 1, kStampPlatform);
}

// One backdrop's collision shape: `stampShape(value)` and `stampTop()`
// stamp its mask, used unless it collides by its rectangle. `clean` says
// the planes hold nothing yet and becomes false as they get something.
template <typename StampShape, typename StampTop>
void StampCollision(PlayWindow* window, const RECT& rect, std::uint16_t obstacleType, bool byRectangle,
                    bool& clean, StampShape stampShape, StampTop stampTop) {
  constexpr std::uint16_t kObstacleType = 1;
  constexpr std::uint16_t kPlatformType = 2;
  const bool sets = obstacleType == kObstacleType;
  if (sets || !clean) {
    const std::uint32_t value = sets ? kStampSet : kStampClear;
    if (byRectangle) {
      StampRect(window, rect, value);
    } else {
      stampShape(value);
    }
  }
  if (sets) clean = false;
  if (obstacleType != kPlatformType) return;
  clean = false;
  if (byRectangle) {
    StampPlatformTopRect(window, rect);
  } else {
    stampTop();
  }
}

}  // namespace qvx::player
