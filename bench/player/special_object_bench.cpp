// A named loop of 10 000 passes over one group (its on-loop condition and
// one action), on the fast path (the group preparation linked to the
// start-loop action) and on the slow path (the on-loop condition's list):
// goal under 1 us a fast pass. The heap blocks a warm loop asks for.
#include "player/special_object_bench.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/preparation/named_loops.h"
#include "events/preparation/prepared_events.h"
#include "harness.h"
#include "qvx/application_record.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kSpecial = -1;
constexpr std::int32_t kPasses = 10000;

tools::ParameterSpec Name(const wchar_t* name) {
  return tools::ExpressionParameter(45, tools::Tokens().String(name));
}

// Group 0 starts the loop; group 1, its body, counts in the loop "count"
// (its index := its index + 1).
struct LoopFrame {
  LoopFrame() : state(std::make_unique<RunHeaderState>()) {
    application.wideStrings = 1;
    header.state = state.get();
    header.application = &application;
    header.frame = &frame;
    tools::Tokens count;
    count.System(kSpecial, 46).String(L"count").Close().Operator(kOperatorAdd).Integer(1);
    tools::EventsHeaderSpec events;
    events.groups = {
        tools::GroupSpec{0, {tools::Record(kSpecial, -2)},
                         {tools::Record(kSpecial, 14, {Name(L"loop"), tools::ExpressionParameter(22, tools::Tokens().Integer(kPasses))})}},
        tools::GroupSpec{0, {tools::Record(kSpecial, -16, {Name(L"loop")})},
                         {tools::Record(kSpecial, 16, {Name(L"count"), tools::ExpressionParameter(22, count)})}}};
    written = tools::WriteEvents(events, tools::StringWidth::Wide);
    ok = ReadFrameEvents(application, frame, written.chunk) == 0 && PrepareFrameEvents(header) == 0;
  }
  ~LoopFrame() {
    FreeEventLists(header);
    ResetFrameEventState(frame);
    FreeEventState(state->events);
  }
  NamedLoop* Counter() const {
    for (std::int32_t i = 0; i < state->events.loopCount; ++i) {
      if (std::wstring(state->events.loops[i].name) == L"count") return &state->events.loops[i];
    }
    return nullptr;
  }
  void Run() { DispatchAction(header, frame.events + written.widenedRecords[0][1]); }

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  ApplicationRecord application{};
  FrameRecord frame{};
  tools::WrittenEvents written;
  bool ok = false;
};

void TimeNamedLoop(bool slow) {
  LoopFrame frame;
  if (!frame.ok) {
    std::printf("special: the loop's frame could not be prepared\n");
    return;
  }
  // An on-loop condition whose name is computed sends every loop the slow way.
  frame.state->events.loopsUnresolved = slow ? 1 : 0;
  const double seconds = bench::FastestSeconds([&] { frame.Run(); }, 15);
  NamedLoop* counter = frame.Counter();
  if (counter) counter->index = 0;
  long blocks = -1;
  {
    qvx::test::CountedHeap heap;
    frame.Run();
    if (heap.counting()) blocks = heap.allocations();
  }
  const bool counted = counter && counter->index == kPasses;
  std::printf("special: named loop of %d passes over one group, %s path: %.1f ns a pass (goal under 1000 for the fast "
              "path); the body counted %s; heap blocks per loop %s\n",
              kPasses, slow ? "slow" : "fast", seconds * 1e9 / kPasses, counted ? "every pass" : "wrongly",
              blocks < 0 ? "not counted" : std::to_string(blocks).c_str());
}

}  // namespace

void SpecialObject() {
  TimeNamedLoop(false);
  TimeNamedLoop(true);
}
