/*
 * Ends a frame's run and combines the request, cut to 16 bits, with the run's end parameter.
 */
#include "events/event_engine.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/next_frame.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/global_objects.h"
#include "shell/pending_steps.h"

namespace qvx::player {

void FreePreparedEvents(FrameRecord& frame) {
  if (!frame.eventsPrepared || !frame.runHeader) return;
  Events().FreeEventLists(*frame.runHeader);
  // Clearing the flag makes a second call do nothing, so the lists are not freed twice.
  frame.eventsPrepared = 0;
}

std::int32_t FinishFrameRun(ApplicationRecord& application, FrameRecord& frame, std::int32_t request) {
  if (!frame.runHeader) return MakeEndCode(static_cast<std::int16_t>(request), 0);
  // The parameter lives in the run header's state, so it is read before EndRun.
  const std::int32_t parameter = frame.runHeader->state->endParameter;
  StoreGlobalObjects(application);
  EndRun(application, frame, false);
  return MakeEndCode(static_cast<std::int16_t>(request), parameter);
}

}  // namespace qvx::player
