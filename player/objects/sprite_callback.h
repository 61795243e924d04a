// The owner-draw callback of objects' library sprites: the library asks
// the object to draw itself, save or restore what lies under it, hand over
// its collision mask, and tells it when its sprite goes.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/sprites.h"

namespace qvx::player {

Word WINAPI ObjectSpriteCallback(Sprite* sprite, std::int32_t code, Word parameter);

}  // namespace qvx::player
