// Selection and the extension routines' runners, routines in process: a
// loop-form condition with a constant comparison over 1000 instances, an
// action repeated over 1000 selected objects, one action of two expression
// parameters, and the heap blocks one cycle of all that asks for.
#include "player/dispatch_bench.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/dispatch/object_runners.h"
#include "events/object_info.h"
#include "events/selection/condition_walk.h"
#include "events/selection/object_lists.h"
#include "harness.h"
#include "objects/extension_slots.h"
#include "qvx/application_record.h"
#include "qvx/object_slot.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kKind = 32;
constexpr std::int16_t kInstances = 1000;

Word QVX_STDCALL Constant(ObjectHeader*, Word, Word) { return 5; }
Word QVX_STDCALL Nothing(ObjectHeader*, Word p1, Word p2) { return p1 + p2; }

// A frame of one extension definition with 1000 instances.
struct Frame {
  Frame() : state(std::make_unique<RunHeaderState>()), slots(kInstances), objects(kInstances) {
    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = kInstances;
    header.application = &application;
    infos[0].number = 100;
    infos[0].kind = kKind;
    infos[0].firstInstance = 0;
    infos[0].instanceCount = kInstances;
    infos[1].number = kObjectInfoEnd;
    state->objectInfos = infos.data();
    state->objectInfoCount = 2;
    for (std::int16_t n = 0; n < kInstances; ++n) {
      ObjectHeader& object = objects[static_cast<std::size_t>(n)];
      object.number = n;
      object.runHeader = &header;
      object.kind = kKind;
      object.creationNumber = 1;
      object.objectInfo = &infos[0];
      object.nextInstance = n + 1 < kInstances ? static_cast<std::int16_t>(n + 1) : kNoInstance;
      slots[static_cast<std::size_t>(n)].object = &object;
    }
    extension.module = GetModuleHandleW(nullptr);
    extension.wideStrings = 1;
    application.extensions = &extension;
    application.extensionRoutines = &routines;
    application.extensionCount = 1;
    routines.infos.conditions = conditions.data();
    routines.infos.conditionCount = 1;
    routines.infos.actions = actions.data();
    routines.infos.actionCount = 1;
    state->events.actionsRunning = 1;
  }

  std::vector<std::byte> RecordOf(const tools::RecordSpec& spec) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    Store(record.data() + kRecordObjectReference, std::int16_t{0});
    return record;
  }

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  std::vector<ObjectSlot> slots;
  std::vector<ObjectHeader> objects;
  std::array<ObjectInfo, 2> infos{};
  ApplicationRecord application{};
  ExtensionSlot extension{};
  ExtensionRunRoutines routines{};
  std::array<ConditionRoutine, 2> conditions{Constant, nullptr};
  std::array<ActionRoutine, 2> actions{Nothing, nullptr};
};

}  // namespace

void SelectionAndDispatch() {
  Frame frame;
  EventState& events = frame.state->events;
  using tools::Record;
  std::vector<std::byte> condition =
      frame.RecordOf(Record(kKind, -81, {tools::ValueComparisonParameter(5, 0)}));
  std::vector<std::byte> action = frame.RecordOf(Record(kKind, 80));
  std::vector<std::byte> withExpressions = frame.RecordOf(
      Record(kKind, 80, {tools::ExpressionParameter(22, tools::Tokens(L"2")),
                         tools::ExpressionParameter(22, tools::Tokens(L"3"))}));

  bool kept = false;
  const double conditionSeconds = bench::FastestSeconds([&] {
    ++events.selectionStamp;
    kept = DispatchLoopCondition(frame.header, condition.data());
    bench::Keep(kept);
  });
  // Of which the walk alone: the first touch and the steps, no routine.
  std::int32_t walked = 0;
  const double walkSeconds = bench::FastestSeconds([&] {
    ++events.selectionStamp;
    std::int32_t count = 0;
    for (ObjectHeader* object = GetFirstConditionObject(frame.header, 0, count); object;
         object = GetNextConditionObject(frame.header)) {
      ++walked;
    }
    bench::Keep(walked);
  });
  // Every object of the selection, one per pass.
  auto actionRun = [&] {
    ++events.selectionStamp;
    DispatchLoopCondition(frame.header, condition.data());
    ++events.actionRunCounter;
    for (int pass = 0; pass < kInstances; ++pass) {
      ++events.passCounter;
      DispatchAction(frame.header, action.data());
    }
  };
  const double runSeconds = bench::FastestSeconds([&] {
    ++events.actionRunCounter;
    for (int pass = 0; pass < kInstances; ++pass) {
      ++events.passCounter;
      DispatchAction(frame.header, action.data());
    }
  });
  const double callSeconds = bench::FastestSeconds([&] {
    ++events.passCounter;
    RunObjectAction(frame.header, withExpressions.data(), Nothing);
  });
  long blocks = -1;
  {
    qvx::test::CountedHeap heap;
    if (heap.counting()) {
      for (int cycle = 0; cycle < 10; ++cycle) {
        actionRun();
        RunObjectAction(frame.header, withExpressions.data(), Nothing);
      }
      blocks = heap.allocations();
    }
  }
  std::printf("selection: loop-form condition with a constant comparison over %d instances: %.2f ns an instance%s\n",
              kInstances, conditionSeconds * 1e9 / kInstances, kept ? "" : " (none kept)");
  std::printf("selection: of which the walk alone (first touch and steps): %.2f ns an instance\n",
              walkSeconds * 1e9 / kInstances);
  std::printf("selection: an action over %d selected objects, one per pass: %.1f us\n", kInstances, runSeconds * 1e6);
  std::printf("dispatch: RunObjectAction with two expression parameters: %.1f ns a call\n", callSeconds * 1e9);
  std::printf("dispatch: heap blocks per cycle of the three: %s\n",
              blocks < 0 ? "not counted" : std::to_string(blocks / 10.0).c_str());
}
