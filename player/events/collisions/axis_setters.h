// Moving an object on one axis from the play-area wrap: a path shifts with
// the object, a movement plug-in keeps its own position and is told.
#pragma once

#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

void SetObjectX(ObjectHeader& object, std::int32_t x);
void SetObjectY(ObjectHeader& object, std::int32_t y);

}  // namespace qvx::player
