// The owner-draw callbacks of backdrop sprites: shape items and objects
// that behave as backdrops draw themselves when the library asks (code 0);
// the other codes have nothing to do and report handled.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/sprites.h"

namespace qvx::player {

Word WINAPI ShapeSpriteCallback(Sprite* sprite, std::int32_t code, Word parameter);
Word WINAPI ObjectBackdropSpriteCallback(Sprite* sprite, std::int32_t code, Word parameter);

}  // namespace qvx::player
