// The object state's routines over many objects: an object loop over the
// 1000 active objects of one definition whose on-loop event has one group
// (the run-object-loop action over every instance, then the loop), and
// the set and add actions with a constant over the same 1000 selected
// objects, with the heap blocks they ask for.
#include "player/object_state_bench.h"

#include <array>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/object_info.h"
#include "events/object_state/object_loops.h"
#include "events/selection/object_lists.h"
#include "harness.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "qvx/object_slot.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kActive = 2;
constexpr std::int16_t kInstances = 1000;
// The handle ties the pieces together: infos[0] carries it, On() writes it into the records, and
// the objects name it as their definition.
constexpr std::int16_t kHandle = 100;
// The number of the on-loop condition without its sign, since the record below uses -41. It serves
// as an index into the trigger table, which therefore needs 42 entries.
constexpr std::size_t kOnLoop = 41;

// An object with a values part after its header.
struct ObjectRecord {
  // The header comes first and the values part is reached through valuesOffset, so the offset must
  // be that of this layout.
  ObjectHeader header;
  alignas(8) std::byte values[sizeof(ObjectValues)];
};

// Encodes a record with wide strings and then overwrites its object reference with 0, the index of
// the only real entry in Frame's infos. The bytes are copied because the encoder returns uint8_t
// and the dispatcher takes std::byte.
std::vector<std::byte> Encoded(const tools::RecordSpec& spec) {
  const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
  std::vector<std::byte> record(bytes.size());
  std::memcpy(record.data(), bytes.data(), bytes.size());
  Store(record.data() + kRecordObjectReference, std::int16_t{0});
  return record;
}

tools::RecordSpec On(tools::RecordSpec spec) {
  spec.objectInfo = kHandle;
  return spec;
}

// Both value actions work on value 0 with the constant 5; value 1 is left to the on-loop group,
// which counts visits in it.
tools::RecordSpec ValueAction(std::int16_t number) {
  return On(tools::Record(kActive, number, {tools::WordParameter(10, 0), tools::ExpressionParameter(22, tools::Tokens(L"5"))}));
}

// A hand-built run header with one definition and its 1000 instances, just enough for
// DispatchAction to run on. The header, state and objects hold pointers into the members, so the
// vectors must not be resized once the constructor has finished.
struct Frame {
  Frame() : state(std::make_unique<RunHeaderState>()), slots(kInstances), objects(kInstances) {
    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = kInstances;
    infos[0].number = kHandle;
    infos[0].kind = kActive;
    infos[0].firstInstance = 0;
    infos[0].instanceCount = kInstances;
    infos[0].selectionHead = kEmptySelection;
    infos[0].triggerTableEntries = kOnLoop + 1;
    // The end entry is counted in objectInfoCount too, hence 2 for a single definition.
    infos[1].number = kObjectInfoEnd;
    state->objectInfos = infos;
    state->objectInfoCount = 2;
    state->events.selectionStamp = 1;

    // The on-loop group: on loop "row", add 1 to value 1.
    std::vector<std::byte> group(kEventGroupHeaderSize);
    // The condition has to come before the action, matching the counts of one and one stored in
    // the group header below.
    for (const tools::RecordSpec& spec :
         {On(tools::Record(kActive, -41, {tools::ExpressionParameter(45, std::move(tools::Tokens().String(L"row")))})),
          On(tools::Record(kActive, 32, {tools::WordParameter(10, 1), tools::ExpressionParameter(22, tools::Tokens(L"1"))}))}) {
      const std::vector<std::byte> record = Encoded(spec);
      group.insert(group.end(), record.begin(), record.end());
    }
    // The group begins with its own size, negated, in 16 bits. It can only be stored once both
    // records are appended, and the group must stay below 32768 bytes.
    Store(group.data(), static_cast<std::int16_t>(-static_cast<std::int32_t>(group.size())));
    group[kGroupConditionCount] = std::byte{1};
    group[kGroupActionCount] = std::byte{1};
    // The local group ends with the constructor, so the state is given the address of this member
    // copy.
    buffer = group;
    lists = {0, 0, static_cast<std::int32_t>(kEventGroupHeaderSize), -1};
    // Table entries are byte offsets into lists. The 4 skips lists[0], so the on-loop list starts
    // at lists[1] with 0, the group's offset in the buffer, followed by the offset of its
    // condition record just behind the group header.
    table[kOnLoop] = sizeof(std::int32_t);
    state->events.eventBuffer = buffer.data();
    state->events.eventLists = reinterpret_cast<const std::byte*>(lists.data());

    for (std::int16_t n = 0; n < kInstances; ++n) {
      ObjectHeader& object = objects[static_cast<std::size_t>(n)].header;
      object.number = n;
      object.runHeader = &header;
      object.kind = kActive;
      object.definitionHandle = kHandle;
      object.creationNumber = 1;
      object.objectInfo = &infos[0];
      // Chains the instances in slot order from firstInstance: 0 leads to 1, 998 to 999, and 999
      // ends the chain.
      object.nextInstance = n + 1 < kInstances ? static_cast<std::int16_t>(n + 1) : kNoInstance;
      object.nextSelected = kEmptySelection;
      object.valuesOffset = static_cast<std::int32_t>(offsetof(ObjectRecord, values));
      object.eventLists = table.data();
      // Gets nothing but the header to work from, so valuesOffset is filled in first.
      CreateObjectValues(&object, nullptr);
      slots[static_cast<std::size_t>(n)].object = &object;
    }
  }
  // Runs before the members are destroyed, so the objects and the event state are still there to
  // be released.
  ~Frame() {
    for (ObjectRecord& object : objects) FreeObjectValues(&object.header);
    FreeEventState(state->events);
  }

  // The action over every instance, a pass each, as evaluation runs it,
  // then the callback it left.
  void RunAll(std::vector<std::byte>& record) {
    EventState& events = state->events;
    ++events.selectionStamp;
    ++events.actionRunCounter;
    events.passCounter = 0;
    events.repeatRequest = 1;
    events.actionsRunning = 1;
    // The request starts at 1 to let the first pass in and is cleared before each dispatch, so
    // another pass follows only if the action asks again. The pass counter is 0 in the first pass
    // and would be 999 in the thousandth.
    for (bool first = true; events.repeatRequest; first = false) {
      if (!first) ++events.passCounter;
      events.repeatRequest = 0;
      DispatchAction(header, record.data());
    }
    events.actionsRunning = 0;
    // Called only after actionsRunning is back to 0; for the run-object-loop action this is where
    // the loop itself takes place.
    if (events.afterActions) events.afterActions(header);
  }

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  std::vector<ObjectSlot> slots;
  std::vector<ObjectRecord> objects;
  ObjectInfo infos[2]{};
  std::vector<std::byte> buffer;
  std::vector<std::int32_t> lists;
  std::array<std::int32_t, kOnLoop + 1> table{};
};

// Returns -1 when the heap cannot be counted, which Blocks() prints as words. The std::function is
// built by the caller before counting starts, so its own storage is not in the result.
long HeapBlocks(const std::function<void()>& body) {
  qvx::test::CountedHeap heap;
  if (!heap.counting()) return -1;
  body();
  return heap.allocations();
}

std::string Blocks(long blocks) { return blocks < 0 ? "not counted" : std::to_string(blocks); }

}  // namespace

void ObjectStateActions() {
  Frame frame;
  std::vector<std::byte> runLoop =
      Encoded(On(tools::Record(kActive, 76, {tools::ExpressionParameter(45, std::move(tools::Tokens().String(L"row")))})));
  const double loopSeconds = bench::FastestSeconds([&] { frame.RunAll(runLoop); }, 11);
  // Counted in a run of its own, so that counting does not weigh on the timed runs.
  const long loopBlocks = HeapBlocks([&] { frame.RunAll(runLoop); });
  // The on-loop group adds 1 to value 1, so a zero here means the loop did not reach this object
  // and the time printed says nothing.
  const std::int32_t visits = ValuesOf(&frame.objects[0].header)->values[1].integer;
  // Seconds for the whole loop become microseconds per object: 0.001 s over 1000 objects prints as
  // 1.000.
  std::printf("object state: an object loop over %d objects with one on-loop group: %.3f us an iteration "
              "(goal 1 us), %s heap blocks a loop, %s\n",
              kInstances, loopSeconds * 1e6 / kInstances, Blocks(loopBlocks).c_str(),
              visits > 0 ? "every object visited" : "no object visited");

  for (const std::int16_t number : {std::int16_t{31}, std::int16_t{32}}) {
    // Encoded once outside the timed lambda, so the figure holds only the running of the action.
    std::vector<std::byte> action = Encoded(ValueAction(number));
    const double seconds = bench::FastestSeconds([&] { frame.RunAll(action); });
    const long blocks = HeapBlocks([&] { frame.RunAll(action); });
    std::printf("object state: %s value 0 with a constant over %d selected objects: %.2f ns an object, %s heap "
                "blocks\n",
                number == 31 ? "set" : "add to", kInstances, seconds * 1e9 / kInstances, Blocks(blocks).c_str());
  }
}
