// The frame's fade-in and fade-out: started at frame entry and exit,
// stepped by the application's state machine (states 2 and 4), ended when
// the transition reports its end, or at once when it cannot start.
#pragma once

#include "qvx/application_record.h"
#include "qvx/surface_handle.h"

struct FrameRecord;

namespace qvx::player {

// True when a transition runs (the state is then 2 or 4). A fade-in that
// does not run ends at once, so the frame's start is completed.
bool StartFrameTransition(ApplicationRecord& application, bool fadeOut, cSurfaceHandle* previous);

// One step: true while the transition runs; false when it ended (after
// EndFrameTransition) or a quit or restart command taken from the queue
// interrupted it.
bool StepFrameTransition(ApplicationRecord& application);

// Ends the running transition, moves the state from 2 to 3 or from 4 to 5;
// a fade-in's end completes the frame's start.
void EndFrameTransition(ApplicationRecord& application, bool fadeOut);

// Frees what a transition left in the frame (a frame freed mid-fade).
void DiscardFrameTransition(FrameRecord& frame);

}  // namespace qvx::player
