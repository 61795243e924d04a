// The display pass of a game cycle: brings the frame's play window up to
// date after the objects moved and the events ran.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

// Without a display request: the library's sprite pass around the
// runtime's own redraw list (inside the display driver's brackets), then
// the changed rectangles copied to the window, except on the first pass of
// a frame, which only draws. With requests, the layers are redrawn or the
// frame scrolled as they ask, and the next pass draws again without
// updating the window.
void UpdateFrameDisplay(RunHeader& header);

}  // namespace qvx::player
