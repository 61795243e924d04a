#include "events/event_engine.h"

namespace qvx::player {

namespace {

// A frame without event lists: nothing is triggered and nothing waits.
class FrameWithoutEvents final : public EventEngine {
 public:
  void RaiseStoryboardEvent(RunHeader&, std::uint32_t) override {}
  void RaiseControlEvent(RunHeader&, std::int32_t) override {}
  void RunCycleEvents(RunHeader&) override {}
  void FreeTemporaryStrings(RunHeader&) override {}
  void ScanEventsForFrameOptions(ApplicationRecord&, FrameRecord&) override {}
  std::int16_t PrepareFrameEvents(RunHeader&) override { return 0; }
  void FreeEventLists(RunHeader&) override {}
  void ResetPreparedEvents(RunHeader&) override {}
};

FrameWithoutEvents g_withoutEvents;
EventEngine* g_engine = &g_withoutEvents;

}  // namespace

EventEngine& Events() { return *g_engine; }

ScopedEventEngine::ScopedEventEngine(EventEngine& engine) : previous_(g_engine) { g_engine = &engine; }

ScopedEventEngine::~ScopedEventEngine() { g_engine = previous_; }

}  // namespace qvx::player
