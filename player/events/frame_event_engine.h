// The engine in force by default: the frame's events as the event records
// and expressions give them. Until the lists are prepared and evaluated it
// evaluates nothing, as the frame without event lists it derives from;
// what it does already is free the cycle's temporary strings and scan the
// events for the frame's options.
#pragma once

#include "events/event_engine.h"

namespace qvx::player {

class FrameEventEngine : public EventsWithoutLists {
 public:
  void FreeTemporaryStrings(RunHeader& header) override;
  void ScanEventsForFrameOptions(ApplicationRecord& application, FrameRecord& frame) override;
};

}  // namespace qvx::player
