// Frames of 1000 objects of one built-in movement, fixed seed, no frame
// wait, the screen updated every cycle as a frame on time has it: balls bouncing in a 640 x 480 box with four
// blocks in it; platform characters walking, climbing ladders and jumping
// on a floor 4096 pixels wide; path followers on a looping four-node path
// with a pause. Until the collision events are built, the bench's own
// checks stand in for them: a rule says where the obstacles are, and an
// object found on one runs its bounce or stop row, as the application's
// collision event would. The median cycle time of each scene, that of the
// objects' movement steps alone, and the heap blocks asked per cycle.
#include "player/movement_scenes_bench.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "appdata/definition_chunks.h"
#include "appdata/movement_records.h"
#include "events/moved_object_checks.h"
#include "objects/display_flags.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/types/platform_support.h"
#include "player/active_definition.h"
#include "player/bench_frame.h"
#include "qvx/movement_states.h"
#include "runner/cycle/game_cycle.h"
#include "runner/header/run_header_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int32_t kObjects = 1000;
constexpr std::uint32_t kSeed = 2024;
constexpr std::int16_t kTouchedBackdrop = -13;
constexpr std::uint16_t kSeesBackdrops = 0x0010;  // ObjectInfo event flag

using ObstacleRule = bool (*)(std::int32_t x, std::int32_t y);

// The collision events' stand-in: an object on an obstacle runs the row.
class SceneChecks : public MovedObjectChecks {
 public:
  SceneChecks(ObstacleRule obstacle, MovementRow row) : obstacle_(obstacle), row_(row) {}

  void CheckMovedObject(ObjectHeader& object) override {
    if (!obstacle_(object.x, object.y)) return;
    object.runHeader->state->eventCode =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(kTouchedBackdrop)) << 16 |
                                  static_cast<std::uint16_t>(object.kind));
    RunMovementRow(&object, row_, 0);
  }
  std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t x,
                                      std::int32_t y, std::int32_t, std::int32_t) override {
    return obstacle_(x, y) ? 0xFFF30000u | static_cast<std::uint16_t>(object.kind) : 0;
  }
  // No object stands in another's way: the list is its end word alone.
  std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t,
                                       std::int32_t, CollisionEntry*& end, const std::uint16_t*) override {
    auto* list = reinterpret_cast<CollisionEntry*>(object.runHeader->state->scratchPosition);
    *list = {0, nullptr};
    end = list + 1;
    return 0;
  }

 private:
  ObstacleRule obstacle_;
  MovementRow row_;
};

// The ball box: its walls and four blocks.
bool BallObstacle(std::int32_t x, std::int32_t y) {
  if (x < 8 || x >= 632 || y < 8 || y >= 472) return true;
  constexpr std::int32_t kBlocks[][2] = {{150, 110}, {450, 110}, {150, 330}, {450, 330}};
  return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const auto& block) {
    return x >= block[0] && x < block[0] + 40 && y >= block[1] && y < block[1] + 40;
  });
}

// The platform frame: a floor below y 400 and walls at both ends; a
// ladder every 256 pixels from the floor up to y 200.
constexpr std::int16_t kPlatformWidth = 4096;
bool PlatformObstacle(std::int32_t x, std::int32_t y) { return y > 400 || x < 0 || x >= kPlatformWidth; }
bool Ladder(ObjectHeader*, std::int32_t x, std::int32_t y) { return x % 256 < 24 && y >= 200 && y <= 400; }

bool NoObstacle(std::int32_t, std::int32_t) { return false; }

// The platform characters' step with the player's controls of the
// moment: the cycle reads no keyboard here.
MotionRoutine g_platformStep = nullptr;
std::uint8_t g_controls = 0;
std::int32_t QVX_STDCALL DrivenPlatformStep(ObjectHeader* object) {
  object->runHeader->controls[0] = g_controls;
  return g_platformStep(object);
}
// Right for a second, up (the ladders), left, then down with jumps.
std::uint8_t ControlsOfCycle(int cycle) {
  constexpr std::uint8_t kPhases[] = {0x08, 0x01, 0x04, 0x12};
  return kPhases[cycle / 60 % 4];
}

struct SceneFigures {
  double median;
  double stepsMedian;     // the objects' movement steps alone
  double blocksPerCycle;  // -1: not counted
  std::int32_t objects;
  std::uint32_t cycles;
};

struct Scene {
  const char* name;
  std::int32_t movementType;
  std::vector<std::uint8_t> body;
  std::int16_t width;
  ObstacleRule obstacle;
  MovementRow row;
};

SceneFigures Measure(qvx::test::FakePlatform& platform, const Scene& scene) {
  tools::MovementSpec movement;
  movement.type = static_cast<std::uint16_t>(scene.movementType);
  movement.body = scene.body;
  movement.player = 1;
  // Animated sprites of two frames, as in the moving-objects frames.
  tools::AnimationDirectionSpec frames;
  frames.images = {1, 2};
  frames.minimumSpeed = frames.maximumSpeed = 50;
  bench::ActiveDefinitionApplication active(kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite,
                                            kPropertiesVisibleAtStart, tools::EncodeAnimationBlock({{frames}}),
                                            tools::EncodeMovements(tools::StringWidth::Wide, {movement}));
  active.application.mediaApp = Globals().mediaApp;
  active.application.wideStrings = 1;
  bench::BenchFrame bench(active.application, kObjects, scene.width);
  RunHeader& header = bench.header();
  SceneChecks checks(scene.obstacle, scene.row);
  ScopedMovedObjectChecks scoped(checks);
  ScopedLadderRule ladders(Ladder);
  // The objects' own tests see the backdrops, as a definition with
  // collision events on them has it.
  if (ObjectInfo* info = FindObjectInfo(header, 0)) info->eventFlags |= kSeesBackdrops;

  std::mt19937 random(kSeed);
  for (std::int32_t i = 0; i < kObjects; ++i) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    do {
      x = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(scene.width));
      y = static_cast<std::int32_t>(random() % 400);
    } while (scene.obstacle(x, y));
    const std::int32_t number =
        CreateObjectInstance(header, -1, 0, x, y, static_cast<std::int32_t>(random() % 32), 0, 0, -1);
    if (number < 0) continue;
    ObjectHeader* object = header.objects[number].object;
    object->width = 16;
    object->height = 32;
    object->hotSpotY = 32;  // at the feet
    ObjectMotion& motion = *MotionOf(object);
    if (scene.movementType == kPlatformMovement) {
      g_platformStep = motion.movementRoutine;
      motion.movementRoutine = DrivenPlatformStep;
    }
  }

  RunHeaderState& state = *header.state;
  state.flags |= kRunFixedSpeed;
  int cycles = 0;
  auto cycle = [&] {
    g_controls = ControlsOfCycle(cycles++);
    platform.now += 17;
    state.catchUpTicks = 1;
    RunGameCycle(header);
  };
  const std::vector<double> times = bench::SortedCycleTimes(cycle, 600);
  const double blocks = bench::HeapBlocksPerCycle(cycle, 100);
  // The movement steps alone, as the cycle's object loop calls them, the
  // objects' sprites left where they are (most of the cycle's time).
  auto steps = [&] {
    g_controls = ControlsOfCycle(cycles++);
    ++state.cycleCounter;
    for (std::int32_t i = 0; i < header.objectCapacity; ++i) {
      if (ObjectHeader* object = header.objects[i].object) {
        MotionOf(object)->movementRoutine(object);
        MotionOf(object)->changed = 0;
      }
    }
  };
  const std::vector<double> stepTimes = bench::SortedCycleTimes(steps, 600);
  return {times[times.size() / 2], stepTimes[stepTimes.size() / 2], blocks, header.liveObjects, state.cycleCount};
}

std::vector<std::uint8_t> LoopingPath() {
  tools::PathSpec path;
  path.nodes = {{200, 0, 40, 0, L"right"}, {200, 150, 40, 10, L"down"}, {0, 150, 40, 0, L"left"}, {0, 0, 40, 0, L"up"}};
  path.loop = true;
  return tools::EncodePathBody(tools::StringWidth::Wide, path);
}

}  // namespace

void BenchMovementScenes(qvx::test::FakePlatform& platform) {
  const Scene scenes[] = {
      {"balls in a box with blocks     ", kBallMovement,
       tools::EncodeBallBody({.speed = 40, .randomizer = 20, .angleSetting = 2, .security = 50}), 640, BallObstacle,
       kRowBounce},
      {"platform characters, 4096 wide ", kPlatformMovement,
       tools::EncodePlatformBody({.maximumSpeed = 30, .jumpControl = 2, .gravity = 20, .jumpStrength = 30}),
       kPlatformWidth, PlatformObstacle, kRowStop},
      {"path followers                 ", kPathMovement, LoopingPath(), 640, NoObstacle, kRowStop},
  };
  for (const Scene& scene : scenes) {
    const SceneFigures figures = Measure(platform, scene);
    std::printf("movement scene: %d %s: median %8.1f us per cycle (goal 2000), steps alone %8.1f us, "
                "heap blocks per cycle %6.3f (%u cycles)\n",
                figures.objects, scene.name, figures.median * 1e6, figures.stepsMedian * 1e6, figures.blocksPerCycle,
                figures.cycles);
  }
}
