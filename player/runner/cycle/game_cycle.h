// One game cycle of the running frame, and the frame cycle around it that
// waits for the next frame time and acts on the end request.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/run_header.h"

namespace qvx::player {

// The end requests that raise the storyboard's "frame ends" condition when
// a cycle leaves them pending.
bool EndsFrame(std::int32_t request);

// Reads the clock and, when a tick is due, runs the controls, the objects'
// per-frame routines and the events, and updates the screen unless more
// catch-up ticks follow. The end request (0 when none).
std::int32_t RunGameCycle(RunHeader& header);

// One game cycle of the application's running frame, then (at top level)
// the wait for the next frame time; the frame's end code, 0 while it goes
// on.
std::int32_t RunFrameCycle(ApplicationRecord& application);

}  // namespace qvx::player
