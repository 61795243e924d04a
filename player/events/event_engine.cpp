#include "events/event_engine.h"

#include "runner/run_header_state.h"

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
  const std::int32_t* EventListTableOf(RunHeader&, const ObjectInfo&) override { return nullptr; }
  // The event code is kept as the engine's conditions will read it.
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override {
    header.state->eventCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(condition) << 16 |
                                                        static_cast<std::uint16_t>(object.kind));
  }
  bool RaiseMenuCommandEvent(std::uint16_t, std::uint16_t) override { return false; }
  bool RaiseCloseRequestEvent() override { return false; }
};

FrameWithoutEvents g_withoutEvents;
EventEngine* g_engine = &g_withoutEvents;

}  // namespace

EventEngine& Events() { return *g_engine; }

ScopedEventEngine::ScopedEventEngine(EventEngine& engine) : previous_(g_engine) { g_engine = &engine; }

ScopedEventEngine::~ScopedEventEngine() { g_engine = previous_; }

}  // namespace qvx::player
