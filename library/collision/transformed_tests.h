// The turned and scaled tests inside the library: a mask against a second
// mask or a solid rectangle that is scaled and turned about its hot spot,
// and the point tests of the sprite searches. No turned mask is ever built:
// the set pixels of the first mask are mapped, one by one, into the
// second's own frame.
#pragma once

#include <windows.h>

#include <cstdint>

#include "collision/mask_view.h"
#include "qvx/collision_mask.h"

namespace qvx::lib {

// The second shape placed over the first mask: its hot spot at (x, y) in the
// first mask's pixels, scaled by (scaleX, scaleY) and then turned by `angle`
// degrees about that point. A pixel (u, v) from (x, y) lies on the shape's
// pixel (hotSpotX + trunc((u cos - v sin) / scaleX),
//        hotSpotY + trunc((u sin + v cos) / scaleY)).
struct TurnedPlacement {
  double x = 0;
  double y = 0;
  std::int32_t hotSpotX = 0;
  std::int32_t hotSpotY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double scaleX = 1;
  double scaleY = 1;
  double angle = 0;
  // > 0: only the first mask's rows from the turned shape's lowest corner
  // (its last pixels' corners) up by this many count.
  std::int32_t bottomRows = 0;
};

// Whether a set pixel of `a` lies on a set pixel of `b` placed so (the
// placement's size is b's).
bool MaskOverlapsTurnedMask(const MaskView& a, const MaskView& b, const TurnedPlacement& placement);
// Whether a set pixel of `a` lies inside the solid rectangle placed so.
bool MaskOverlapsTurnedRect(const MaskView& a, const TurnedPlacement& placement);

// The point tests of the sprite searches; (dx, dy) is the point relative to
// the object's position. A turned point reads (x + trunc(u), y + trunc(v))
// with (u, v) the point turned back and divided by the scales.
bool TestPointInTransformedRect(const RECT& rect, std::int32_t x, std::int32_t y, float scaleX, float scaleY,
                                float angle, std::int32_t dx, std::int32_t dy);
bool TestPointInMask(const CollisionMask& mask, std::int32_t dx, std::int32_t dy);
bool TestPointInTransformedMask(const CollisionMask& mask, float scaleX, float scaleY, float angle,
                                std::int32_t dx, std::int32_t dy);

}  // namespace qvx::lib
