// An object's box at a place: its position less its hot spot, and its
// size. The edges are 64-bit, so that far positions neither wrap nor
// overflow as they would on 16 or 32 bits.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

struct ObjectBox {
  std::int64_t left, top, right, bottom;
};

inline ObjectBox BoxAt(const ObjectHeader& object, std::int32_t x, std::int32_t y) {
  const std::int64_t left = std::int64_t{x} - object.hotSpotX;
  const std::int64_t top = std::int64_t{y} - object.hotSpotY;
  return {left, top, left + object.width, top + object.height};
}

inline ObjectBox CurrentBox(const ObjectHeader& object) { return BoxAt(object, object.x, object.y); }

// Left and top edges inside, right and bottom outside.
inline bool BoxHoldsPoint(const ObjectBox& box, std::int64_t x, std::int64_t y) {
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

}  // namespace qvx::player
