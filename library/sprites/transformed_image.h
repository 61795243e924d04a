// The scaled and/or rotated copy of a sprite's image, built when the image,
// scale or angle changes rather than at every frame.
#pragma once

#include "qvx/sprites.h"
#include "windows/play_window.h"

namespace qvx::lib {

// From the pending image, scales and angle; without a transform (or an
// image) the sprite keeps none. A copy that cannot be made leaves none.
void BuildTransformedImage(PlayWindow* window, Sprite* sprite);

}  // namespace qvx::lib
