// The game cycle of a frame of 1000 active objects with nothing to do but
// their per-frame step and no events, without and with the screen update
// (a 640 x 480 window surface, the objects' owner-draw sprites standing
// still): microseconds per cycle, and the blocks the cycle asks of the
// library's heap. Then frames of 100 to 10000 animated objects, each moved
// every cycle at speed 100 by MoveObjectBySpeed with the moved-object
// checks in force by default: the median and 99th percentile of the cycle
// time, how it grows with the count (the slope of log time over log
// count), and the heap blocks per cycle; with the objects' steps alone
// (their sprites not moved), the whole cycle without the screen update
// (the catch-up cycles of decisions of three ticks, whose last cycle
// updates the screen untimed: the runtime never runs more than two cycles
// without one, so the sprites' shown and requested places never drift
// further apart), and the cycle with the screen update. Last, the
// built-in movements' scenes: written applications whose objects meet backdrops through the runtime's own
// collision events (movement_scenes_bench.cpp). The heap is counted at the
// memory services themselves: the program's imports of them are pointed at
// counting forms for the length of the measure.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "appdata/definition_chunks.h"
#include "objects/animations/animation_routines.h"
#include "objects/movements/move_by_speed.h"

#include "harness.h"
#include "player/bench_frame.h"
#include "player/movement_scenes_bench.h"
#include "player/active_definition.h"
#include "objects/display_flags.h"
#include "objects/object_instances.h"
#include "qvx/extension_run_data.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/frames/frame_record.h"
#include "runner/cycle/game_cycle.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "qvx/media_app.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/counted_heap.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int16_t kObjects = 1000;

// The bench's movement: the animation step, then 12.5 pixels along the
// object's direction, wrapping round the frame so that nobody leaves it.
// With g_stepsAlone the object is not redisplayed, so that the library's
// sprite moves are left out of the figure.
bool g_stepsAlone = false;
std::int32_t QVX_STDCALL MoveAtSpeed100(ObjectHeader* object) {
  ObjectMotion& motion = *MotionOf(object);
  motion.animationRoutine(object);
  MoveObjectBySpeed(object, 100, motion.direction);
  object->x = (object->x % 640 + 640) % 640;
  object->y = (object->y % 480 + 480) % 480;
  if (g_stepsAlone) motion.changed = 0;
  return 0;
}

enum class Pass { kStepsAlone, kNoDisplay, kWithDisplay };
constexpr std::uint32_t kTicksPerDecision = 3;

struct CycleFigures {
  double median;
  double p99;
  double blocksPerCycle;  // -1: not counted
};

// Animated objects of two frames that take turns at frame speed 50.
std::vector<std::uint8_t> TwoFrameAnimation() {
  qvx::tools::AnimationDirectionSpec frames;
  frames.images = {1, 2};
  frames.minimumSpeed = frames.maximumSpeed = 50;
  return qvx::tools::EncodeAnimationBlock({{frames}});
}

CycleFigures MeasureMovingObjects(qvx::test::FakePlatform& platform, std::int32_t count, Pass pass) {
  g_stepsAlone = pass == Pass::kStepsAlone;
  bench::ActiveDefinitionApplication active(kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite,
                                            kPropertiesVisibleAtStart, TwoFrameAnimation());
  active.application.mediaApp = Globals().mediaApp;
  bench::BenchFrame bench(active.application, count);
  RunHeader& header = bench.header();
  std::mt19937 random(2024);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t number = CreateObjectInstance(header, -1, 0, static_cast<std::int32_t>(random() % 640),
                                                     static_cast<std::int32_t>(random() % 480),
                                                     static_cast<std::int32_t>(random() % 32), 0, 0, -1);
    if (number >= 0) MotionOf(header.objects[number].object)->movementRoutine = MoveAtSpeed100;
  }

  RunHeaderState& state = *header.state;
  state.flags |= kRunFixedSpeed;
  // Steps alone: the screen is never updated (the sprites do not move).
  // No display: each decision starts with three ticks to run; the first
  // two cycles leave the screen alone and are timed, the last updates it.
  // With display: every cycle is the last of its decision.
  std::uint32_t tick = 0;
  auto cycle = [&] {
    platform.now += 17;
    if (pass == Pass::kStepsAlone) {
      state.catchUpTicks = 2;
    } else if (pass == Pass::kNoDisplay) {
      if (tick++ % kTicksPerDecision == 0) state.catchUpTicks = kTicksPerDecision;
    } else {
      state.catchUpTicks = 1;
    }
    RunGameCycle(header);
  };
  std::vector<double> times;
  if (pass == Pass::kNoDisplay) {
    // As SortedCycleTimes, the decisions' last cycles run untimed.
    for (int i = 0; i < 10; ++i) cycle();
    const double begin = bench::Seconds();
    while (times.size() < 300 && (times.size() < 20 || bench::Seconds() - begin < 2.0)) {
      if (tick % kTicksPerDecision == kTicksPerDecision - 1) {
        cycle();
        continue;
      }
      const double start = bench::Seconds();
      cycle();
      times.push_back(bench::Seconds() - start);
    }
    std::sort(times.begin(), times.end());
  } else {
    times = bench::SortedCycleTimes(cycle, 300);
  }
  return {times[times.size() / 2], times[times.size() * 99 / 100], bench::HeapBlocksPerCycle(cycle, 10)};
}

void BenchMovingObjects(qvx::test::FakePlatform& platform) {
  constexpr std::int32_t kCounts[] = {100, 1000, 5000, 10000};
  const struct {
    Pass pass;
    const char* name;
  } passes[] = {{Pass::kStepsAlone, "steps alone "}, {Pass::kNoDisplay, "no display  "}, {Pass::kWithDisplay, "with display"}};
  for (const auto& pass : passes) {
    bench::LogLogSlope growth;
    for (const std::int32_t count : kCounts) {
      const CycleFigures figures = MeasureMovingObjects(platform, count, pass.pass);
      std::printf("moving objects: %5d animated at speed 100, %s: median %10.1f us, p99 %10.1f us, "
                  "heap blocks per cycle %6.3f\n",
                  count, pass.name, figures.median * 1e6, figures.p99 * 1e6, figures.blocksPerCycle);
      growth.Add(count, figures.median);
    }
    std::printf("moving objects: %s: log-log slope of the median cycle time over the count: %.2f\n", pass.name,
                growth.Slope());
  }
}

// The sprite objects standing still, without and with the display pass.
void BenchStillSprites(qvx::test::FakePlatform& platform) {
  // Active objects whose only part is their sprite, shown at start.
  bench::ActiveDefinitionApplication active(kObjectHasSprite, kPropertiesVisibleAtStart);
  bench::BenchFrame bench(active.application, kObjects);
  RunHeader& header = bench.header();
  for (std::int32_t i = 0; i < kObjects; ++i) CreateObjectInstance(header, -1, 0, i % 640, i / 2 % 480, 0, 0, 0, -1);

  std::int32_t withSprites = 0;
  for (std::int32_t i = 0; i < header.objectCapacity; ++i) {
    const ObjectHeader* object = header.objects[i].object;
    if (object && (object->state & (kStateSpriteExists | kStateOwnerDraw))) ++withSprites;
  }
  std::printf("game cycle: objects with a library sprite: %d\n", withSprites);

  // A period passes before every cycle. The display pass is left out by
  // ending the decision with catch-up ticks still to come, and run by
  // making each cycle the last of its decision.
  RunHeaderState& state = *header.state;
  state.flags |= kRunFixedSpeed;
  for (const bool display : {false, true}) {
    auto cycle = [&] {
      platform.now += 17;
      state.catchUpTicks = display ? 1 : 2;
      RunGameCycle(header);
    };
    const std::uint32_t cyclesBefore = state.cycleCount;
    const double seconds = bench::FastestSeconds(cycle);
    const bool ran = state.cycleCount > cyclesBefore;

    long allocations = -1;
    constexpr int kCountedCycles = 1000;
    {
      qvx::test::CountedHeap heap;
      if (heap.counting()) {
        for (int i = 0; i < kCountedCycles; ++i) cycle();
        allocations = heap.allocations();
      }
    }
    const char* pass = display ? "with display" : "no display  ";
    std::printf("game cycle: %d objects (sprite step), no events, %s: %8.2f us per cycle%s\n",
                header.liveObjects, pass, seconds * 1e6, ran ? "" : " (no cycle ran)");
    if (allocations >= 0) {
      std::printf("game cycle: heap blocks asked per cycle, %s:               %8.3f\n", pass,
                  static_cast<double>(allocations) / kCountedCycles);
    } else {
      std::printf("game cycle: the heap services could not be counted\n");
    }
  }
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);

  if (!GetEnvironmentVariableW(L"DEVSCENES", nullptr, 0)) {  // DEV
  BenchStillSprites(platform);
  BenchMovingObjects(platform);
  }
  BenchMovementScenes(platform);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
