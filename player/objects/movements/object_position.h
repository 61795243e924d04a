// Moving an object to a position from outside its movement (actions, the
// placement after a scroll, extensions through service slot 23): the
// movement hears of it, so that a path shifts with the object and a plug-in
// keeps its own position in step.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Objects with a movement part: a path movement shifts its path with the
// object, a plug-in movement is told through its set-position operation
// (and without an instance nothing moves at all), others take x and y and
// note that their position was set; then the current movement step stops
// and the object is redisplayed. Objects without a movement part take x
// and y alone.
void SetObjectPosition(ObjectHeader* object, std::int32_t x, std::int32_t y);

// Service slot 23 (object, x, y) -> 0.
Word QVX_STDCALL SetPositionService(ObjectHeader* object, Word x, Word y);

}  // namespace qvx::player
