// What a game cycle evaluates, in order: the start-of-frame and timer
// lists, the named timers, the every-cycle list (not while the frame fades
// in) and the deferred events.
#pragma once

#include "qvx/run_header.h"

namespace qvx::player {

// The start-of-frame list (once) and the timer kind's lists. While the
// frame fades in only the start-of-frame list runs; when the frame then
// resumes, those of its actions that ran already are not run again.
void RunEventLoopPass(RunHeader& header);
void RunCycleEvents(RunHeader& header);

}  // namespace qvx::player
