// The create object's picks and counts over 10 000 active objects of ten
// definitions (goal: under 100 us each), and the objects under the mouse
// over 1000 objects found by their boxes, with the heap blocks a warm
// evaluation asks for (goal: none).
#include "player/system_objects_bench.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/object_info.h"
#include "events/selection/object_lists.h"
#include "events/system/objects_under_mouse.h"
#include "harness.h"
#include "qvx/object_slot.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Evaluates conditions against a run header built by hand, with no application loaded. Frame fills
// the slots, objects and definitions and links them by pointer and instance number. PicksAndCounts
// sends encoded records through the dispatcher, while UnderTheMouse calls its selection directly
// and counts heap blocks first. Both raise the selection stamp before each evaluation, and each
// builds its own Frame, so neither depends on the other's state.
constexpr std::int16_t kActiveKind = 2;
constexpr std::int16_t kCreateKind = -5;
constexpr int kDefinitions = 10;

// `count` active objects of 16 x 16 on a grid of 100 columns, 20 pixels
// apart, in runs of equal length per definition.
struct Frame {
  // The vectors take their full size here and must not grow later, because the header, state,
  // slots and objects hold raw pointers into them. The count must be a multiple of kDefinitions,
  // and not 0, since the share per definition divides below; it must also fit the 16-bit instance
  // numbers.
  explicit Frame(int count) : state(std::make_unique<RunHeaderState>()), slots(count), objects(count), infos(kDefinitions + 1) {
    header.state = state.get();
    header.objects = slots.data();
    header.objectCapacity = count;
    header.liveObjects = count;
    const int each = count / kDefinitions;
    for (int d = 0; d < kDefinitions; ++d) {
      ObjectInfo& info = infos[static_cast<std::size_t>(d)];
      info.number = static_cast<std::int16_t>(100 + d);
      info.kind = kActiveKind;
      info.firstInstance = static_cast<std::int16_t>(d * each);
      info.instanceCount = each;
      info.selectionHead = kEmptySelection;
    }
    // The end mark takes an entry of its own after the ten definitions, and objectInfoCount
    // includes it: 11 in all.
    infos.back().number = kObjectInfoEnd;
    state->objectInfos = infos.data();
    state->objectInfoCount = static_cast<std::int32_t>(infos.size());
    for (int n = 0; n < count; ++n) {
      ObjectHeader& object = objects[static_cast<std::size_t>(n)];
      object.number = static_cast<std::int16_t>(n);
      object.runHeader = &header;
      object.kind = kActiveKind;
      object.creationNumber = 1;
      object.objectInfo = &infos[static_cast<std::size_t>(n / each)];
      // Chains each definition's objects in slot order. With 10 000 objects a share is 1000:
      // object 1998 links to 1999, where the remainder is 0, so the chain ends there instead of
      // running into the next definition.
      object.nextInstance = (n + 1) % each != 0 ? static_cast<std::int16_t>(n + 1) : kNoInstance;
      object.nextSelected = kEmptySelection;
      object.x = 20 * (n % 100);
      object.y = 20 * (n / 100);
      object.width = object.height = 16;
      slots[static_cast<std::size_t>(n)].object = &object;
    }
    state->events.selectionStamp = 1;
  }
  ~Frame() { FreeEventState(state->events); }

  std::vector<std::byte> RecordOf(const tools::RecordSpec& spec) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    return record;
  }
  // The loop form of the record in a new event, as each group starts one.
  bool Evaluate(std::vector<std::byte>& record) {
    ++state->events.selectionStamp;
    return DispatchLoopCondition(header, record.data());
  }

  std::unique_ptr<RunHeaderState> state;
  RunHeader header{};
  std::vector<ObjectSlot> slots;
  std::vector<ObjectHeader> objects;
  std::vector<ObjectInfo> infos;
};

void PicksAndCounts() {
  constexpr int kObjects = 10000;
  Frame frame(kObjects);
  // Matches the zone below: 1000 pixels of height at 20 a row are rows 0 to 49, and 50 rows of 100
  // columns make 5000 objects.
  tools::Tokens half;
  half.Integer(kObjects / 2);
  struct Case {
    const char* what;
    tools::RecordSpec spec;
  } cases[] = {
      {"-5 pick one active object at random", tools::Record(kCreateKind, -5)},
      {"-17 pick one object at random", tools::Record(kCreateKind, -17)},
      {"-14 objects in a zone of half the frame compared",
       tools::Record(kCreateKind, -14,
                     {tools::ZoneParameter(4, 0, 0, 2000, 1000), tools::ComparisonParameter(23, 4, half)})},
  };
  for (Case& c : cases) {
    std::vector<std::byte> record = frame.RecordOf(c.spec);
    // Overwritten by each evaluation, so the printed remark tells of the last one.
    bool held = false;
    const double seconds = bench::FastestSeconds([&] { held = frame.Evaluate(record); }, 11);
    std::printf("create object: %s over %d objects: %.1f us (goal under 100 us)%s\n", c.what, kObjects, seconds * 1e6,
                held ? "" : ", which did not hold");
  }
}

void UnderTheMouse() {
  constexpr int kObjects = 1000;
  Frame frame(kObjects);
  // The point is (1148, 108), in the middle of the box from (1140, 100) to (1156, 116). Boxes
  // stand 4 pixels apart, so no other one holds it.
  frame.state->mouseFrame = POINT{20 * 57 + 8, 20 * 5 + 8};  // object 557's box
  auto select = [&] {
    ++frame.state->events.selectionStamp;
    return SelectObjectsUnderMouse(frame.header, 5, false);
  };
  select();  // the room is taken once
  // Stays -1 when the heap cannot be counted, so that the line prints "not counted" rather than a
  // false zero.
  long blocks = -1;
  {
    qvx::test::CountedHeap heap;
    if (heap.counting()) {
      qvx::test::CountedHeap::Reset();
      for (int i = 0; i < 100; ++i) select();
      blocks = qvx::test::CountedHeap::allocations();
    }
  }
  bool held = false;
  const double seconds = bench::FastestSeconds([&] { held = select(); }, 11);
  std::printf("keyboard and mouse: objects under the mouse over %d objects: %.1f us%s; heap blocks per warm "
              "evaluation: %s\n",
              kObjects, seconds * 1e6, held ? "" : " (none found)",
              blocks < 0 ? "not counted" : std::to_string(blocks / 100.0).c_str());
}

}  // namespace

void SystemObjects() {
  PicksAndCounts();
  UnderTheMouse();
}
