// The application state machine. Its owner calls BeginApplicationRun once,
// StepApplication until it returns 0, then EndApplicationRun. Each step
// goes through as many states as it can without waiting and returns after
// one frame cycle (which ends with the wait for the next frame time), one
// transition step, or the end of the application.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// 1 when the run can begin; 0 without the library's application object
// or a frame window to show it in.
int BeginApplicationRun(ApplicationRecord& application);

// 1 while the application goes on, 0 once it quits. With `startOnly`, the
// start step alone (state 0 to 1) and no frame.
int StepApplication(ApplicationRecord& application, bool startOnly);

void EndApplicationRun(ApplicationRecord& application);

// The system timer resolution of a running application follows a new
// frame rate: the period asked for at the run's start is given back and
// the new one asked for, so that the run's end gives back what it holds.
void ChangeRunTimerPeriod(std::uint32_t rate);

// The step a window message takes inside a menu or move-and-size loop,
// for an application whose header asks to keep running there: one frame
// cycle of the running frame that neither waits, nor pumps messages, nor
// ends the frame (the next ordinary step does). Nested messages find the
// step in progress and do nothing. Size messages of the main window step
// only while the stepping timer runs (`onlyWhileTimerRuns`).
void StepApplicationInModalLoop(ApplicationRecord& application, bool onlyWhileTimerRuns);

}  // namespace qvx::player
