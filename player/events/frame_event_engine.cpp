#include "events/frame_event_engine.h"

#include "events/expressions/temporary_strings.h"
#include "events/records/event_walkers.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

void FrameEventEngine::FreeTemporaryStrings(RunHeader& header) {
  qvx::player::FreeTemporaryStrings(header.state->events);
}

void FrameEventEngine::ScanEventsForFrameOptions(ApplicationRecord&, FrameRecord& frame) {
  qvx::player::ScanEventsForFrameOptions(frame);
}

}  // namespace qvx::player
