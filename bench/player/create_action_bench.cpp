// The create object's action 0 end to end (the record read, the position,
// the creation, the selection, the physics link): 100 creations per cycle
// beside 1000 and 10 000 live objects, in microseconds per creation beside
// the bare creation of the same objects (goal: under 5 us at 10 000).
#include "player/create_action_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "harness.h"
#include "objects/object_instances.h"
#include "player/active_definition.h"
#include "qvx/object_parts.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Both loops of a cycle make this many objects, the time is divided by it, and the frame's object
// limit leaves room for it.
constexpr std::int32_t kPerCycle = 100;

struct Figures {
  double action;  // seconds per creation
  double bare;
};

// Each figure is the fastest of 21 cycles. Both halves of a cycle start from the same `live`
// objects, because destroyMade takes the new ones away after each half.
Figures Measure(std::int16_t live) {
  bench::ActiveDefinitionApplication active(kObjectHasValues, 0x08);
  ApplicationRecord& application = active.application;
  FrameRecord frame{};
  // The limit covers the standing objects, one batch and 8 spare: 10000 + 100 + 8 = 10108, which
  // fits 16 bits. A `live` above 32659 would not.
  frame.maximumObjects = static_cast<std::int16_t>(live + kPerCycle + 8);
  frame.objectInfoCount = 2;
  application.currentFrame = &frame;
  CreateRunHeader(application);
  RunHeader& header = *frame.runHeader;
  SetUpObjectInfos(header);
  for (std::int32_t i = 0; i < live; ++i) CreateObjectInstance(header, -1, 0, 0, 0, 0, 0, 0, -1);

  // The bare creation below passes the same 40, 40, so the two figures differ by the action's own
  // work and not by the place.
  tools::PositionSpec place;
  place.x = 40;
  place.y = 40;
  place.definition = 0;
  const std::vector<std::uint8_t> bytes =
      tools::EncodeRecord(tools::Record(-5, 0, {tools::PositionParameter(21, place)}), tools::StringWidth::Wide);
  std::vector<std::byte> record(bytes.size());
  std::memcpy(record.data(), bytes.data(), bytes.size());
  EventState& events = header.state->events;
  events.actionsRunning = 1;

  // Slots below `live` are taken as the standing population, so the scan starts after them and
  // skips empty slots. It is called only after a time has been taken, which keeps destruction out
  // of both figures.
  auto destroyMade = [&] {
    for (std::int32_t n = live; n < header.objectCapacity; ++n) {
      if (header.objects[n].object) DestroyObject(header, n, false);
    }
  };
  Figures figures{1e300, 1e300};
  for (int cycle = 0; cycle < 21; ++cycle) {
    // The stamp moves once a cycle, so the 100 actions that follow all run under one stamp.
    ++events.selectionStamp;
    double start = bench::Seconds();
    for (std::int32_t i = 0; i < kPerCycle; ++i) DispatchAction(header, record.data());
    figures.action = std::min(figures.action, (bench::Seconds() - start) / kPerCycle);
    destroyMade();
    start = bench::Seconds();
    for (std::int32_t i = 0; i < kPerCycle; ++i) CreateObjectInstance(header, -1, 0, 40, 40, 0, 0, 0, -1);
    figures.bare = std::min(figures.bare, (bench::Seconds() - start) / kPerCycle);
    destroyMade();
  }
  // `header` refers to the run header that FreeRunHeader releases, so the objects have to go
  // first.
  DestroyAllObjects(header);
  FreeRunHeader(frame);
  return figures;
}

}  // namespace

void CreateActionFigures() {
  std::printf("create action: live objects: us per creation by action 0, bare creation (goal under 5 us at 10000)\n");
  for (const std::int16_t live : {1000, 10000}) {
    const Figures figures = Measure(live);
    std::printf("create action: %5d   %6.3f us  %6.3f us\n", live, figures.action * 1e6, figures.bare * 1e6);
  }
}
