/*
 * Brackets a frame's run: StartRun builds the run's state on the frame's run header, and EndRun
 * takes it down again. Both need frame.runHeader to be there already, and EndRun finishes by
 * freeing it, so another StartRun needs a new one.
 */
#include "runner/cycle/run_start_and_end.h"

#include "events/event_engine.h"
#include "objects/object_instances.h"
#include "runner/banks/bank_items.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/player_input.h"
#include "runner/frames/frame_loader.h"
#include "runner/header/run_header_setup.h"
#include "runner/persistence/global_objects.h"
#include "shell/pending_steps.h"

namespace qvx::player {

std::int16_t StartRun(ApplicationRecord& application, FrameRecord& frame, bool fadeIn, std::uint32_t redraw) {
  RunHeader& header = *frame.runHeader;
  ResetObjectSlots(header);
  ResetFrameLayers(application, frame, false);
  ResetFrameRunState(application, frame);
  InitRunHeader(header);
  CreateInitialObjects(application, frame, fadeIn);
  RedrawLayers(header, redraw);
  RestoreGlobalObjects(application);
  // Events are prepared last, when the initial objects exist and the global ones are restored.
  return Events().PrepareFrameEvents(header);
}

void EndRun(ApplicationRecord& application, FrameRecord& frame, bool restarting) {
  RunHeader& header = *frame.runHeader;
  ResetFrameLayers(application, frame, false);
  if (!(application.header.flags2 & kHeaderSoundsSurviveLoading)) StopApplicationSounds(application);
  DestroyAllObjects(header);
  if (restarting) {
    Events().ResetPreparedEvents(header);
  } else {
    FreePreparedEvents(frame);
  }
  // Has to come before FreeRunHeader, because it reads the saved cursor from the header's state.
  LeaveMouseControlMode(header);
  FreeRunHeader(frame);
}

}  // namespace qvx::player
