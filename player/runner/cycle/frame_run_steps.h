// The run of a loaded frame: made when the frame is entered or restarted,
// finished when it ends. Each step has a file of its own beside this one.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// The run header, the object infos and the initial objects of the
// application's current frame: 0, or the error (-1 for memory).
std::int32_t PrepareFrameRun(ApplicationRecord& application, bool fadeIn);

// Run flags, event groups and object infos as every run of the frame starts
// them. 0.
std::int32_t ResetFrameRunState(ApplicationRecord& application, FrameRecord& frame);

// The objects of the frame's instances made at start; during a fade-in the
// extension objects that do not ask to exist meanwhile are held back. 0.
std::int32_t CreateInitialObjects(ApplicationRecord& application, FrameRecord& frame, bool fadeIn);

// The end of a fade-in: sprites made again, held-back objects made, the
// time base moved past the transition. 0.
std::int32_t ResumeFrameAfterFadeIn(ApplicationRecord& application, FrameRecord& frame);

// Destroys the run's objects and its run header; the end code of the
// request, with the run's end parameter.
std::int32_t FinishFrameRun(ApplicationRecord& application, FrameRecord& frame, std::int32_t request);

// The frame's event lists given back, when they are prepared.
void FreePreparedEvents(FrameRecord& frame);

// The run started again in place: 0, or -2 when it could not be.
std::int32_t RestartFrameRun(ApplicationRecord& application, FrameRecord& frame);

}  // namespace qvx::player
