// The comparisons every object kind shares, as a frame of many groups
// asks them each cycle: 200 every-cycle groups of "x < value" over the
// 1000 active objects of one definition, with a constant (taken once) and
// with an expression (read for every instance).
#include "player/comparison_bench.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/object_info.h"
#include "events/selection/object_lists.h"
#include "harness.h"
#include "qvx/object_slot.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Times comparison conditions against a run header put together by hand, without a window or a
// loaded application. Frame links 1000 objects into one instance chain and encodes condition
// records; CycleSeconds dispatches a record 200 times as one cycle. CommonComparisons does this
// for a constant and for an expression of the same value, so both select the same objects and the
// figures differ only by how the value is obtained.
constexpr std::int16_t kActive = 2;
constexpr std::int16_t kInstances = 1000;
constexpr int kGroups = 200;

// The header, objects and infos hold raw pointers to one another, so a Frame must stay where it
// was built.
struct Frame {
  Frame() : state(std::make_unique<RunHeaderState>()), slots(kInstances), objects(kInstances) {
    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = kInstances;
    infos[0].number = 100;
    infos[0].kind = kActive;
    infos[0].firstInstance = 0;
    infos[0].instanceCount = kInstances;
    // The second entry only marks the end of the table, yet it is included in objectInfoCount.
    infos[1].number = kObjectInfoEnd;
    state->objectInfos = infos;
    state->objectInfoCount = 2;
    for (std::int16_t n = 0; n < kInstances; ++n) {
      ObjectHeader& object = objects[static_cast<std::size_t>(n)];
      object.number = n;
      object.runHeader = &header;
      object.kind = kActive;
      object.creationNumber = 1;
      object.objectInfo = &infos[0];
      // Positions run from 0 to 999, so x < 500 holds for exactly the first half of the instances.
      object.x = n;
      object.nextInstance = n + 1 < kInstances ? static_cast<std::int16_t>(n + 1) : kNoInstance;
      slots[static_cast<std::size_t>(n)].object = &object;
    }
  }
  // The body runs before the members are destroyed, so `state` is still there when its event data
  // is freed.
  ~Frame() { FreeEventState(state->events); }

  std::vector<std::byte> RecordOf(const tools::Tokens& tokens) {
    const tools::RecordSpec spec = tools::Record(kActive, -17, {tools::ComparisonParameter(23, 3, tokens)});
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
  ObjectInfo infos[2]{};
};

// The 200 groups of one cycle: each a new event over the whole definition.
double CycleSeconds(Frame& frame, std::vector<std::byte>& record) {
  EventState& events = frame.state->events;
  return bench::FastestSeconds([&] {
    for (int group = 0; group < kGroups; ++group) {
      // A new stamp makes the selection left by the previous group out of date; otherwise a group
      // could start from the objects already chosen instead of all 1000.
      ++events.selectionStamp;
      bench::Keep(DispatchLoopCondition(frame.header, record.data()));
    }
  });
}

}  // namespace

void CommonComparisons() {
  Frame frame;
  std::vector<std::byte> constant = frame.RecordOf(tools::Tokens(L"500"));
  std::vector<std::byte> expression = frame.RecordOf(tools::Tokens(L"250 + 250"));
  const double constantSeconds = CycleSeconds(frame, constant);
  const double expressionSeconds = CycleSeconds(frame, expression);
  // 200 * 1000 = 200000 tests a cycle, so the goal of 2 ms comes to 10 ns an instance.
  const double instances = double{kGroups} * kInstances;
  std::printf("comparisons: %d every-cycle groups of x < 500 over %d instances: %.3f ms a cycle (goal 2 ms)\n", kGroups,
              kInstances, constantSeconds * 1e3);
  std::printf("comparisons: the constant taken once: %.2f ns an instance\n", constantSeconds * 1e9 / instances);
  std::printf("comparisons: an expression read for every instance: %.3f ms a cycle, %.2f ns an instance\n",
              expressionSeconds * 1e3, expressionSeconds * 1e9 / instances);
}
