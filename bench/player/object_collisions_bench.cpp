// Bullets against targets: 50, 200 and 500 active objects, each moved 4
// pixels a cycle and checked as after a movement step, among 1000 targets
// standing still, every bullet's collision condition naming the targets.
// The figures: the median cycle time of the checks, the share of it spent
// collecting the collisions (the library's sprite search over the
// candidates), how the time grows with the number of bullets (the slope
// of log time over log count) and how many cycles the scratch pool had
// to grow in. The events raised are counted by an engine that evaluates
// nothing, so that the figure is the checks' own.
#include <windows.h>

#include <cstdio>
#include <random>
#include <vector>

#include "events/collisions/collision_events.h"
#include "events/collisions/object_collisions.h"
#include "events/event_engine.h"
#include "events/object_info.h"
#include "events/selection/scratch_pool.h"
#include "harness.h"
#include "objects/display_flags.h"
#include "objects/object_instances.h"
#include "objects/object_walk.h"
#include "player/active_definition.h"
#include "player/bench_frame.h"
#include "qvx/media_app.h"
#include "qvx/object_parts.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int32_t kTargets = 1000;
constexpr std::int16_t kBullet = 0;
constexpr std::int16_t kTarget = 1;
constexpr std::int32_t kStep = 4;

class CountingEvents : public EventsWithoutLists {
 public:
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override {
    EventsWithoutLists::RaiseObjectCondition(header, object, condition);
    ++raised;
  }
  long raised = 0;
};

struct Figures {
  double cycle;    // median seconds per cycle
  double collect;  // median seconds of the collection alone
  double raisedPerCycle;
  double grownCycles;  // share of cycles in which the pool grew
  std::int32_t spriteObjects;
};

// With `sprites` the objects have library sprites (without images: the
// library's search finds no shape to touch, and the figure is what the
// candidates cost); without, they are found by their boxes.
Figures Measure(std::int32_t bullets, bool sprites) {
  bench::ActiveDefinitionApplication active(kObjectHasMovement | (sprites ? kObjectHasSprite : 0),
                                            kPropertiesVisibleAtStart, {}, {}, 2);
  active.application.mediaApp = Globals().mediaApp;
  bench::BenchFrame frame(active.application, bullets + kTargets);
  RunHeader& header = frame.header();
  RunHeaderState& state = *header.state;
  std::mt19937 random(2024);
  auto place = [&](std::int16_t handle, std::uint16_t infoFlags) {
    const std::int32_t number = CreateObjectInstance(header, -1, handle, static_cast<std::int32_t>(random() % 640),
                                                     static_cast<std::int32_t>(random() % 480), 0, 0, 0, -1);
    ObjectHeader* object = number >= 0 ? header.objects[number].object : nullptr;
    if (!object) return object;
    object->width = object->height = 8;
    object->infoFlags = infoFlags;
    return object;
  };
  std::vector<ObjectHeader*> movers;
  for (std::int32_t i = 0; i < kTargets; ++i) place(kTarget, kTakesPartInSpriteTests);
  for (std::int32_t i = 0; i < bullets; ++i) {
    if (ObjectHeader* bullet = place(kBullet, kTestsObjectCollisions | kTakesPartInSpriteTests)) movers.push_back(bullet);
  }
  Figures figures{};
  ForEachObject(header, [&](ObjectHeader& object) {
    if (object.state & (kStateSpriteExists | kStateOwnerDraw)) ++figures.spriteObjects;
  });
  ObjectInfo& bulletInfo = *FindObjectInfo(header, kBullet);
  const std::uint16_t partners[] = {
      static_cast<std::uint16_t>(kTarget),
      static_cast<std::uint16_t>(FindObjectInfo(header, kTarget) - state.objectInfos), 0xFFFF, 0xFFFF};
  bulletInfo.collisionPartners = partners;

  CountingEvents events;
  ScopedEventEngine scoped(events);
  long grown = 0;
  long cycles = 0;
  auto cycle = [&] {
    SwapScratchHalves(state);
    ++state.cycleStamp;
    for (ObjectHeader* bullet : movers) {
      ObjectMotion& motion = *MotionOf(bullet);
      motion.previousLeft = bullet->x - bullet->hotSpotX;
      motion.previousTop = bullet->y - bullet->hotSpotY;
      motion.previousRight = motion.previousLeft + bullet->width;
      motion.previousBottom = motion.previousTop + bullet->height;
      bullet->x = (bullet->x + kStep) % 640;
      CheckMovedObject(*bullet);
    }
    if (state.scratchOverflow[0]) ++grown;
    ++cycles;
  };
  auto collect = [&] {
    SwapScratchHalves(state);
    for (ObjectHeader* bullet : movers) {
      const ObjectMotion& motion = *MotionOf(bullet);
      CollisionEntry* end = nullptr;
      CollectObjectCollisions(*bullet, motion.image, motion.angle, motion.scaleX, motion.scaleY, bullet->x,
                              bullet->y, end, partners);
    }
  };
  const std::vector<double> times = bench::SortedCycleTimes(cycle, 300);
  figures.cycle = times[times.size() / 2];
  figures.raisedPerCycle = static_cast<double>(events.raised) / static_cast<double>(cycles);
  figures.grownCycles = static_cast<double>(grown) / static_cast<double>(cycles);
  const std::vector<double> collecting = bench::SortedCycleTimes(collect, 300);
  figures.collect = collecting[collecting.size() / 2];
  return figures;
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);

  constexpr std::int32_t kCounts[] = {50, 200, 500};
  for (const bool sprites : {true, false}) {
    const char* found = sprites ? "by sprites" : "by boxes  ";
    bench::LogLogSlope growth;
    for (const std::int32_t count : kCounts) {
      const Figures f = Measure(count, sprites);
      std::printf("bullets against %d targets, %s: %3d bullets (%4d with sprites): median %8.1f us per cycle, "
                  "collection %5.1f %%, %6.1f collisions raised per cycle, pool grew in %3.0f %% of cycles\n",
                  kTargets, found, count, f.spriteObjects, f.cycle * 1e6, 100.0 * f.collect / f.cycle,
                  f.raisedPerCycle, 100.0 * f.grownCycles);
      growth.Add(count, f.cycle);
    }
    std::printf("bullets against targets, %s: log-log slope of the cycle time over the bullets: %.2f\n", found,
                growth.Slope());
  }
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
