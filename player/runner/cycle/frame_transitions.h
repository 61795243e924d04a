// The frame's fade-in and fade-out as the frame run sees them. No
// transition library is loaded yet, so a transition never starts: a frame
// fades in and out at once, as it does when its transition cannot start.
#pragma once

#include "qvx/application_record.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

// True when a transition runs (the state is then 2 or 4). A fade-in that
// does not run ends at once, so the frame's start is completed.
bool StartFrameTransition(ApplicationRecord& application, bool fadeOut, cSurfaceHandle* previous);

// Moves the state from 2 to 3 or from 4 to 5; a fade-in's end completes
// the frame's start.
void EndFrameTransition(ApplicationRecord& application, bool fadeOut);

}  // namespace qvx::player
