/*
 * Holds the pointer to the engine in force, at first the static frame engine, which
 * ScopedEventEngine swaps. A scope puts back the engine it replaced, so nested scopes must end in
 * reverse order.
 */
#include "events/event_engine.h"

#include "events/frame_event_engine.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

FrameEventEngine g_frameEvents;
EventEngine* g_engine = &g_frameEvents;

}  // namespace

void EventsWithoutLists::RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) {
  // Condition -4 on kind 2 gives 0xFFFC0002; the unsigned casts keep the sign bits of one half out
  // of the other.
  header.state->eventCode =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(condition) << 16 | static_cast<std::uint16_t>(object.kind));
}

EventEngine& Events() { return *g_engine; }

ScopedEventEngine::ScopedEventEngine(EventEngine& engine) : previous_(g_engine) { g_engine = &engine; }

ScopedEventEngine::~ScopedEventEngine() { g_engine = previous_; }

}  // namespace qvx::player
