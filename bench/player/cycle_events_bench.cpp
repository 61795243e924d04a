// The game cycle's event pass over a written frame, routines in process:
// 200 every-cycle groups over 20 extension definitions, each group a
// condition that compares its routine's result with a constant over its
// definition's objects and an action applied to each of them; the median
// and 99th percentile of the cycle at 100, 1000, 5000 and 10 000 objects,
// the log-log slope, the heap blocks a cycle asks for. Then preparing 5000
// groups over 500 definitions.
#include "player/cycle_events_bench.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/evaluation/cycle_events.h"
#include "events/evaluation/event_evaluation.h"
#include "events/evaluation/event_services.h"
#include "events/event_state.h"
#include "events/object_info.h"
#include "events/preparation/prepared_events.h"
#include "harness.h"
#include "objects/extension_slots.h"
#include "qvx/application_record.h"
#include "qvx/object_slot.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// The event records, the definitions and the objects all carry this one kind, which ties the
// written groups to the objects made here.
constexpr std::int16_t kKind = 32;

// The result equals the constant 5 written into each group's condition record, so the comparison
// has the same operands for every object.
Word QVX_STDCALL Constant(ObjectHeader*, Word, Word) { return 5; }
Word QVX_STDCALL Nothing(ObjectHeader*, Word p1, Word p2) { return p1 + p2; }

// An action that raises its own group's condition again, from inside the
// evaluation, noting where its stack frame lies at each depth.
std::vector<std::uintptr_t> g_frames;
// The address is noted before the event is raised again, so g_frames runs from the outermost call
// to the innermost. Nothing here ends the recursion; it relies on GenerateEvent ceasing to call
// the action at some depth.
Word QVX_STDCALL RaiseAgain(ObjectHeader* object, Word, Word) {
  volatile char here = 0;
  g_frames.push_back(reinterpret_cast<std::uintptr_t>(&here));
  GenerateEvent(object, 0, 0);
  return 0;
}

// `groups` every-cycle groups over `definitions` definitions of one
// extension kind, with `objects` objects dealt out among them, its events
// read as a written frame's.
struct Run {
  // Builds the events first and the objects after. The header, the slots and the instance chains
  // keep raw pointers into this struct's own members, so the vectors must not be resized once this
  // has run. With `conditionFlags` of 0 the groups lack the every-cycle flag, which Nesting uses
  // to have its group run by a raised event.
  Run(int groups, int definitions, int objects, std::uint8_t conditionFlags = kConditionEveryCycle)
      : state(std::make_unique<RunHeaderState>()),
        slots(static_cast<std::size_t>(std::max(objects, 1))),
        records(static_cast<std::size_t>(std::max(objects, 1))),
        infos(static_cast<std::size_t>(definitions) + 1) {
    extension.module = GetModuleHandleW(nullptr);
    extension.wideStrings = 1;
    application.extensions = &extension;
    application.extensionRoutines = &routines;
    application.extensionCount = 1;
    application.wideStrings = 1;
    routines.infos.conditions = conditions.data();
    routines.infos.conditionCount = 1;
    routines.infos.actions = actions.data();
    routines.infos.actionCount = 1;

    tools::EventsHeaderSpec events;
    events.maximumObjects = std::max(objects, 300);
    events.objectInfoCount = definitions;
    for (int g = 0; g < groups; ++g) {
      // Handles start at 1 and go round: with 20 definitions, groups 0 and 20 both get handle 1
      // and group 19 gets handle 20, so 200 groups leave 10 to each definition.
      const auto handle = static_cast<std::uint16_t>(g % definitions + 1);
      tools::RecordSpec condition = tools::Record(kKind, -81, {tools::ValueComparisonParameter(5, 0)});
      condition.objectInfo = handle;
      condition.flags = conditionFlags;
      tools::RecordSpec action = tools::Record(kKind, 80);
      action.objectInfo = handle;
      events.groups.push_back(tools::GroupSpec{0, {condition}, {action}});
    }
    // The result is kept rather than acted on, since a constructor returns nothing. Cycles and
    // Nesting check it before they prepare the events.
    chunkResult = ReadFrameEvents(application, frame, tools::EncodeEventsChunk(events, tools::StringWidth::Wide));

    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = objects;
    header.application = &application;
    header.frame = &frame;
    for (int d = 0; d < definitions; ++d) {
      ObjectInfo& info = infos[static_cast<std::size_t>(d)];
      info.number = static_cast<std::int16_t>(d + 1);
      info.kind = kKind;
      info.firstInstance = kNoInstance;
      std::fill(std::begin(info.qualifiers), std::end(info.qualifiers), std::uint16_t{0xFFFF});
    }
    // The extra last entry ends the table, and the count stored below includes it.
    infos.back().number = kObjectInfoEnd;
    state->objectInfos = infos.data();
    state->objectInfoCount = definitions + 1;
    for (int n = 0; n < objects; ++n) {
      ObjectInfo& info = infos[static_cast<std::size_t>(n % definitions)];
      ObjectHeader& object = records[static_cast<std::size_t>(n)];
      object.number = static_cast<std::int16_t>(n);
      object.runHeader = &header;
      object.kind = kKind;
      object.definitionHandle = info.number;
      object.creationNumber = 1;
      object.objectInfo = &info;
      // Each object goes in at the head of its definition's chain, so the chain runs from high
      // numbers to low. With 100 objects and 20 definitions, the first definition's chain is 80,
      // 60, 40, 20, 0, and object 0 takes over the kNoInstance set above as the end.
      object.nextInstance = info.firstInstance;
      info.firstInstance = object.number;
      ++info.instanceCount;
      slots[static_cast<std::size_t>(n)].object = &object;
    }
  }
  // The body runs before the members are destroyed, so the header, the frame and the state that
  // these calls work on still exist.
  ~Run() {
    FreeEventLists(header);
    ResetFrameEventState(frame);
    FreeEventState(state->events);
  }

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  FrameRecord frame{};
  std::vector<ObjectSlot> slots;
  std::vector<ObjectHeader> records;
  std::vector<ObjectInfo> infos;
  ApplicationRecord application{};
  ExtensionSlot extension{};
  ExtensionRunRoutines routines{};
  std::array<ConditionRoutine, 2> conditions{Constant, nullptr};
  std::array<ActionRoutine, 2> actions{Nothing, nullptr};
  std::int32_t chunkResult = -1;
};

// The defaults double as a failure mark: a median of 0 keeps the size out of the slope, and -1
// blocks prints as not counted.
struct CycleFigures {
  double median = 0;
  double p99 = 0;
  long blocks = -1;
};

CycleFigures Cycles(int objects) {
  Run run(200, 20, objects);
  CycleFigures figures;
  if (run.chunkResult != 0 || PrepareFrameEvents(run.header) != 0) return figures;
  constexpr int kCycles = 400;
  std::vector<double> times;
  times.reserve(kCycles);
  for (int i = 0; i < 20; ++i) RunCycleEvents(run.header);  // warm
  for (int i = 0; i < kCycles; ++i) {
    // The cycle count moves on before the clock is read, so the time covers RunCycleEvents alone.
    ++run.state->cycleCount;
    const double start = bench::Seconds();
    RunCycleEvents(run.header);
    times.push_back(bench::Seconds() - start);
  }
  std::sort(times.begin(), times.end());
  figures.median = times[times.size() / 2];
  // With 400 sorted times this is index 396, so three cycles may be slower than the figure; the
  // median is index 200.
  figures.p99 = times[times.size() * 99 / 100];
  // Blocks are counted in a separate stretch after the timing. The figure is the total of ten
  // cycles, and the caller divides it by 10 when printing.
  qvx::test::CountedHeap heap;
  if (heap.counting()) {
    for (int i = 0; i < 10; ++i) RunCycleEvents(run.header);
    figures.blocks = heap.allocations();
  }
  return figures;
}

// Nested evaluation: the stack one level takes, and the cap.
void Nesting() {
  Run run(1, 1, 1, 0);
  // The routine table points at this array, so replacing the element is enough for the group's
  // action to become RaiseAgain.
  run.actions[0] = RaiseAgain;
  if (run.chunkResult != 0 || PrepareFrameEvents(run.header) != 0) return;
  g_frames.clear();
  GenerateEvent(&run.records[0], 0, 0);
  // A single frame has no distance to measure, and the division below would be by zero.
  if (g_frames.size() < 2) return;
  // The stack grows downwards, so the first address is the highest. N frames lie N - 1 steps
  // apart: three frames spanning 960 bytes give 480 a level.
  const double perLevel =
      static_cast<double>(g_frames.front() - g_frames.back()) / static_cast<double>(g_frames.size() - 1);
  std::printf("events: nested raises stop at depth %zu (the cap is %d); %.0f bytes of stack a level, %.1f KiB in all\n",
              g_frames.size(), kMaxEvaluationDepth, perLevel, perLevel * static_cast<double>(g_frames.size()) / 1024);
}

// With no objects, only the event lists matter: 10 groups for each definition. The same run is
// prepared again on every pass, and `result` holds the outcome of the last one.
void Preparation() {
  Run run(5000, 500, 0);
  std::int16_t result = -1;
  const double seconds = bench::FastestSeconds([&] { result = PrepareFrameEvents(run.header); }, 11);
  std::printf("events: preparing 5000 groups over 500 definitions: %.2f ms%s\n", seconds * 1e3,
              result ? " (failed)" : "");
}

}  // namespace

void CycleEventsAndPreparation() {
  const int sizes[] = {100, 1000, 5000, 10000};
  std::vector<double> logN;
  std::vector<double> logT;
  for (const int objects : sizes) {
    const CycleFigures figures = Cycles(objects);
    std::printf("events: cycle of 200 every-cycle groups over 20 definitions, %5d objects: median %.3f ms, p99 %.3f ms, "
                "heap blocks per cycle %s\n",
                objects, figures.median * 1e3, figures.p99 * 1e3,
                figures.blocks < 0 ? "not counted" : std::to_string(figures.blocks / 10.0).c_str());
    // A failed run leaves a median of 0, whose logarithm has no finite value, so it is left out of
    // the fit.
    if (figures.median > 0) {
      logN.push_back(std::log(objects));
      logT.push_back(std::log(figures.median));
    }
  }
  // Fits a least-squares line through the logarithms; with a single point the variance would be 0.
  // A slope of 1 means ten times the objects take ten times as long, and 0 means that the count
  // makes no difference.
  if (logN.size() >= 2) {
    double meanN = 0, meanT = 0;
    for (std::size_t i = 0; i < logN.size(); ++i) {
      meanN += logN[i] / logN.size();
      meanT += logT[i] / logT.size();
    }
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < logN.size(); ++i) {
      covariance += (logN[i] - meanN) * (logT[i] - meanT);
      variance += (logN[i] - meanN) * (logN[i] - meanN);
    }
    std::printf("events: log-log slope of the cycle's median over the object count: %.2f\n", covariance / variance);
  }
  Nesting();
  Preparation();
}
