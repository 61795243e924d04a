/*
 * Puts the run flags, event groups and object infos of a frame into their starting state, on a run
 * header that must already exist.
 */
#include "events/event_groups.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/program_options.h"

namespace qvx::player {

std::int32_t ResetFrameRunState(ApplicationRecord& application, FrameRecord& frame) {
  RunHeaderState& state = *frame.runHeader->state;
  const ProgramOptions& options = Options();
  const bool fixedSpeed = options.fixedSpeedOverridden ? options.fixedSpeed != 0
                                                       : (application.header.flags1 & kHeaderFixedSpeed) != 0;
  // Only the fixed-speed bit is cleared first, so a flag set earlier, such as kRunFadingIn,
  // survives. CreateInitialObjects clears kRunMakingInitialObjects again.
  state.flags = static_cast<std::uint16_t>((state.flags & ~kRunFixedSpeed) | (fixedSpeed ? kRunFixedSpeed : 0) |
                                           kRunStarting | kRunMakingInitialObjects);
  if (frame.events) ResetEventGroupsForRun({frame.events, frame.eventsSize});
  SetUpObjectInfos(*frame.runHeader);
  return 0;
}

}  // namespace qvx::player
