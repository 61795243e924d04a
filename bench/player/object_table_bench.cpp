// Object creation and destruction in a full table: capacity C, 90 % of it
// live, and every cycle C / 10 objects destroyed at random and as many
// created, which take the first free slots. Printed: microseconds per
// creation and per destruction at three capacities, and the search for
// the first free slot alone: through the two-level bit set it does not grow
// with the capacity, where a walk of the table would.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "harness.h"
#include "player/active_definition.h"
#include "player/create_action_bench.h"
#include "objects/free_slots.h"
#include "objects/object_instances.h"
#include "qvx/extension_run_data.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/frames/frame_record.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_setup.h"
#include "shell/program_state.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

struct Figures {
  double creation;     // seconds per object
  double destruction;  // seconds per object
  bool firstFreeSlots;
  double bitSetSearch;  // seconds to find and give back the first free slot
  double tableWalk;     // the same by walking the table
};

Figures Measure(std::int16_t capacity) {
  // Active objects with alterable values and strings (no sprite).
  bench::ActiveDefinitionApplication active(kObjectHasValues, 0x08);
  ApplicationRecord& application = active.application;
  FrameRecord frame{};
  frame.maximumObjects = capacity;
  frame.objectInfoCount = 2;
  application.currentFrame = &frame;
  CreateRunHeader(application);
  RunHeader& header = *frame.runHeader;
  SetUpObjectInfos(header);

  const std::int32_t live = capacity / 10 * 9;
  const std::int32_t churn = capacity / 10;
  for (std::int32_t i = 0; i < live; ++i) CreateObjectInstance(header, -1, 0, 0, 0, 0, 0, 0, -1);
  std::mt19937 random(7);
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(live));
  for (std::int32_t i = 0; i < live; ++i) numbers[static_cast<std::size_t>(i)] = i;

  Figures figures{1e300, 1e300, true, 0, 0};
  for (int cycle = 0; cycle < 41; ++cycle) {
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<std::int32_t> gone(numbers.end() - churn, numbers.end());
    numbers.resize(numbers.size() - static_cast<std::size_t>(churn));
    double start = bench::Seconds();
    for (std::int32_t number : gone) DestroyObject(header, number, false);
    figures.destruction = std::min(figures.destruction, (bench::Seconds() - start) / churn);
    std::sort(gone.begin(), gone.end());
    std::vector<std::int32_t> made(static_cast<std::size_t>(churn));
    start = bench::Seconds();
    for (std::int32_t& number : made) number = CreateObjectInstance(header, -1, 0, 0, 0, 0, 0, 0, -1);
    figures.creation = std::min(figures.creation, (bench::Seconds() - start) / churn);
    figures.firstFreeSlots = figures.firstFreeSlots && made == gone;
    numbers.insert(numbers.end(), made.begin(), made.end());
  }
  // The search alone, with the free slots where a walk of the table meets
  // them last (after the live objects, as first filled), against that walk.
  DestroyAllObjects(header);
  for (std::int32_t i = 0; i < live; ++i) CreateObjectInstance(header, -1, 0, 0, 0, 0, 0, 0, -1);
  figures.bitSetSearch = bench::FastestSeconds([&] { ReleaseSlot(header, TakeFirstFreeSlot(header)); });
  figures.tableWalk = bench::FastestSeconds([&] {
    std::int32_t slot = 0;
    while (slot < header.objectCapacity && header.objects[slot].object) ++slot;
    bench::Keep(slot);
  });
  DestroyAllObjects(header);
  FreeRunHeader(frame);
  return figures;
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  std::printf(
      "objects: capacity, live, churn per cycle: us per creation, per destruction; ns to find the first free "
      "slot (bit set, table walk)\n");
  for (const std::int16_t capacity : {1000, 10000, 30000}) {
    const Figures figures = Measure(capacity);
    std::printf("objects: %5d %5d %4d   %6.3f us  %6.3f us   %6.1f ns  %7.1f ns%s\n", capacity, capacity / 10 * 9,
                capacity / 10, figures.creation * 1e6, figures.destruction * 1e6, figures.bitSetSearch * 1e9,
                figures.tableWalk * 1e9,
                figures.firstFreeSlots ? "" : "   (a slot other than the first free one was taken)");
  }
  CreateActionFigures();
  return 0;
}
