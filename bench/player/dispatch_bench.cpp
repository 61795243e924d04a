// Selection and the extension routines' runners, routines in process: a
// loop-form condition with a constant comparison over 1000 instances, an
// action repeated over 1000 selected objects, one action of two expression
// parameters, and the heap blocks one cycle of all that asks for; then a
// string comparison of an extension of 8-bit strings over 1000 instances,
// and an action over the 1000 instances of a qualifier of 10 and of 100
// members, one per pass.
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
#include "events/expressions/temporary_strings.h"
#include "events/object_info.h"
#include "events/selection/condition_walk.h"
#include "events/selection/object_lists.h"
#include "events/selection/scratch_pool.h"
#include "harness.h"
#include "objects/extension_slots.h"
#include "qvx/application_record.h"
#include "qvx/object_slot.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kKind = 32;
constexpr std::int16_t kInstances = 1000;

Word QVX_STDCALL Constant(ObjectHeader*, Word, Word) { return 5; }
Word QVX_STDCALL Nothing(ObjectHeader*, Word p1, Word p2) { return p1 + p2; }
Word QVX_STDCALL NarrowText(ObjectHeader*, Word, Word) { return reinterpret_cast<Word>("abc"); }

// A frame of `definitions` definitions of one extension kind sharing 1000
// instances in runs of equal length, and, for more than one, a
// qualifier's list of them all.
struct Frame {
  explicit Frame(int definitions = 1)
      : state(std::make_unique<RunHeaderState>()), slots(kInstances), objects(kInstances),
        infos(static_cast<std::size_t>(definitions) + 1) {
    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = kInstances;
    header.application = &application;
    const int each = kInstances / definitions;
    for (int d = 0; d < definitions; ++d) {
      ObjectInfo& info = infos[static_cast<std::size_t>(d)];
      info.number = static_cast<std::int16_t>(100 + d);
      info.kind = kKind;
      info.firstInstance = static_cast<std::int16_t>(d * each);
      info.instanceCount = each;
    }
    infos.back().number = kObjectInfoEnd;
    state->objectInfos = infos.data();
    state->objectInfoCount = static_cast<std::int32_t>(infos.size());
    for (std::int16_t n = 0; n < kInstances; ++n) {
      ObjectHeader& object = objects[static_cast<std::size_t>(n)];
      object.number = n;
      object.runHeader = &header;
      object.kind = kKind;
      object.creationNumber = 1;
      object.objectInfo = &infos[static_cast<std::size_t>(n / each)];
      object.nextInstance = (n + 1) % each != 0 ? static_cast<std::int16_t>(n + 1) : kNoInstance;
      slots[static_cast<std::size_t>(n)].object = &object;
    }
    if (definitions > 1) {
      lists.resize((QualifierListBytes(static_cast<std::size_t>(definitions)) + 7) / 8);
      auto* member = reinterpret_cast<QualifierMember*>(reinterpret_cast<std::byte*>(lists.data()) +
                                                        sizeof(QualifierListHeader));
      for (int d = 0; d < definitions; ++d) {
        *member++ = {infos[static_cast<std::size_t>(d)].number, static_cast<std::int16_t>(d)};
      }
      *member = {-1, -1};
      state->events.qualifierLists = reinterpret_cast<std::byte*>(lists.data());
      state->events.qualifierListsSize = lists.size() * 8;
    }
    extension.module = GetModuleHandleW(nullptr);
    extension.wideStrings = 1;
    application.extensions = &extension;
    application.extensionRoutines = &routines;
    application.extensionCount = 1;
    routines.infos.conditions = conditions.data();
    routines.infos.conditionCount = 2;
    routines.infos.actions = actions.data();
    routines.infos.actionCount = 1;
    state->events.actionsRunning = 1;
    // The scratch pool a run header of that many objects has.
    scratch.resize(2 * std::size_t{ScratchHalfSize(kInstances)});
    state->scratchKilobytes = ScratchHalfSize(kInstances) / 1024;
    state->scratchHalves[0] = scratch.data();
    state->scratchHalves[1] = scratch.data() + scratch.size() / 2;
    SwapScratchHalves(*state);
  }
  ~Frame() { FreeScratchOverflow(*state); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // The record, of the first definition or of the qualifier's list.
  std::vector<std::byte> RecordOf(const tools::RecordSpec& spec, std::int16_t reference = 0) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    Store(record.data() + kRecordObjectReference, reference);
    return record;
  }
  static constexpr std::int16_t kQualifierList = static_cast<std::int16_t>(kQualifierListBit);

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  std::vector<ObjectSlot> slots;
  std::vector<ObjectHeader> objects;
  std::vector<ObjectInfo> infos;
  std::vector<std::uint64_t> lists;
  std::vector<std::uint8_t> scratch;
  ApplicationRecord application{};
  ExtensionSlot extension{};
  ExtensionRunRoutines routines{};
  std::array<ConditionRoutine, 3> conditions{Constant, NarrowText, nullptr};
  std::array<ActionRoutine, 2> actions{Nothing, nullptr};
};

// A string comparison of an extension of 8-bit strings, every instance
// kept, each run a cycle of its own (the temporary strings released, the
// scratch pool's halves swapped); and the heap blocks an instance asks for.
void NarrowComparison() {
  Frame frame;
  frame.extension.wideStrings = 0;
  EventState& events = frame.state->events;
  std::vector<std::byte> condition = frame.RecordOf(tools::Record(
      kKind, -82, {tools::ComparisonParameter(kParameterStringComparison, 0, tools::Tokens(L"\"abc\""))}));
  bool kept = false;
  auto run = [&] {
    ++events.selectionStamp;
    kept = DispatchLoopCondition(frame.header, condition.data());
    FreeTemporaryStrings(events);
    SwapScratchHalves(*frame.state);
  };
  const double seconds = bench::FastestSeconds(run);
  long blocks = -1;
  {
    qvx::test::CountedHeap heap;
    if (heap.counting()) {
      run();
      blocks = heap.allocations();
    }
  }
  FreeTemporaryPool(events);
  std::printf("dispatch: 8-bit string comparison over %d instances: %.2f ns an instance%s, %s heap blocks an "
              "instance\n",
              kInstances, seconds * 1e9 / kInstances, kept ? "" : " (none kept)",
              blocks < 0 ? "not counted" : std::to_string(static_cast<double>(blocks) / kInstances).c_str());
}

// An action over the instances of a qualifier's members, every one
// untouched (so all its instances), one per pass.
void QualifiedAction(int members) {
  Frame frame(members);
  EventState& events = frame.state->events;
  std::vector<std::byte> action = frame.RecordOf(tools::Record(kKind, 80), Frame::kQualifierList);
  int passes = 0;
  const double seconds = bench::FastestSeconds([&] {
    ++events.selectionStamp;
    ++events.actionRunCounter;
    passes = 0;
    do {
      ++events.passCounter;
      events.repeatRequest = 0;
      DispatchAction(frame.header, action.data());
      ++passes;
    } while (events.repeatRequest != 0 && passes < 2 * kInstances);
  });
  std::printf("selection: an action over a qualifier of %d members, %d objects, one per pass: %.1f us (%.1f ns a "
              "pass)\n",
              members, passes, seconds * 1e6, seconds * 1e9 / passes);
}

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
  NarrowComparison();
  QualifiedAction(10);
  QualifiedAction(100);
}
