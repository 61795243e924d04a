// Frames of 1000 objects of one built-in movement, written as an
// application and run by the runtime as it runs any: an image bank of
// solid images for the objects' two animation frames and for the
// obstacles, quick backdrops of obstacle type on one layer, the objects
// as frame instances placed at random (fixed seed) clear of the
// obstacles, and the frame's events. The scenes: balls bouncing in a
// 640 x 480 box of walls with four blocks in it ("touches the background
// -> bounce"); platform characters walking, climbing ladders (zone
// backdrops every 256 pixels) and jumping on a floor between two walls,
// 4096 pixels wide ("touches the background -> stop"), steered by the
// player's keys through the cycle's own reading of them; path followers
// on a looping four-node path with a pause, no events. The moved objects'
// checks are the collision events' own, the objects save what lies
// under their sprites, and the screen is updated every cycle as a frame
// on time has it. The median cycle time of each scene, that of the
// objects' movement steps alone (their checks and the events those
// raise included, their sprites left where they are), and the heap
// blocks asked per cycle; when there were any, in how many cycles.
#include "player/movement_scenes_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "appdata/event_chunks.h"
#include "appdata/movement_records.h"
#include "events/records/event_layout.h"
#include "events/selection/scratch_pool.h"
#include "library/services/temp_file.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display_flags.h"
#include "objects/movements/movement_types.h"
#include "player/bench_frame.h"
#include "qvx/extension_run_data.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/player_controls.h"
#include "runner/application/application_loader.h"
#include "runner/cycle/game_cycle.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "shell/main_window.h"
#include "support/counted_heap.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int32_t kObjects = 1000;
constexpr std::uint32_t kSeed = 2024;
constexpr std::int32_t kWindowWidth = 640;
constexpr std::int32_t kWindowHeight = 480;
constexpr int kPoolCycles = 240;

// The movers' definition; the backdrops' follow it.
constexpr std::uint16_t kMover = 1;
constexpr std::int16_t kTouchesBackground = -13;
constexpr std::int16_t kActionStop = 4;
constexpr std::int16_t kActionBounce = 9;
constexpr std::int16_t kNoReaction = 0;
// Movement, animations and a sprite that saves what lies under it, so
// that the moving objects leave no trail.
constexpr std::uint32_t kMoverFlags = kObjectHasMovement | kObjectHasAnimations | kObjectHasSprite |
                                      kObjectSavesBackground;
// Transparent in a colour no image uses.
constexpr COLORREF kTransparent = RGB(0xFF, 0x00, 0xFF);

// Up, down, left, right, fire 1 to 4: the control bits in that order.
constexpr std::uint16_t kPlayerKeys[kControlKeyCount] = {VK_UP,    VK_DOWN,    VK_LEFT,  VK_RIGHT,
                                                         VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN};
// Right for a second, up (the ladders), left, then down with jumps.
std::uint8_t ControlsOfCycle(int cycle) {
  constexpr std::uint8_t kPhases[] = {0x08, 0x01, 0x04, 0x12};
  return kPhases[cycle / 60 % 4];
}

struct Backdrop {
  RECT rect;
  std::uint16_t obstacleType;
  COLORREF colour;
};

struct Scene {
  const char* name;
  std::uint16_t movementType;
  std::vector<std::uint8_t> body;
  std::uint16_t player;  // 1: steered by the player's keys
  std::int32_t width;
  std::vector<Backdrop> backdrops;
  std::int16_t reaction;  // the action of "touches the background"
  SIZE size;              // the movers' images
  POINT hotSpot;
  RECT placement;  // where the movers' hot spots are drawn from
};

struct SceneFigures {
  double median;
  double stepsMedian;     // the objects' movement steps alone
  double blocksPerCycle;  // -1: not counted
  std::int32_t objects;
  std::uint32_t cycles;
  bool started;
  bool keysRead;
  int heapCycles;  // of kPoolCycles
};

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool ClearOfObstacles(const Scene& scene, std::int32_t x, std::int32_t y) {
  const RECT box{x - scene.hotSpot.x, y - scene.hotSpot.y, x - scene.hotSpot.x + scene.size.cx,
                 y - scene.hotSpot.y + scene.size.cy};
  for (const Backdrop& backdrop : scene.backdrops) {
    if (Collides(backdrop.obstacleType) && Overlaps(box, backdrop.rect)) return false;
  }
  return true;
}

// "Touches the background -> <reaction>" on the movers.
tools::EventsHeaderSpec SceneEvents(const Scene& scene) {
  tools::EventsHeaderSpec events;
  events.maximumObjects = static_cast<std::int16_t>(kObjects + scene.backdrops.size() + 16);
  if (scene.reaction == kNoReaction) return events;
  tools::RecordSpec touches = tools::Record(static_cast<std::int16_t>(kKindActive), kTouchesBackground);
  touches.objectInfo = kMover;
  touches.handledKey = 1;
  tools::RecordSpec reaction = tools::Record(static_cast<std::int16_t>(kKindActive), scene.reaction);
  reaction.objectInfo = kMover;
  events.groups = {tools::GroupSpec{0, {touches}, {reaction}}};
  return events;
}

tools::ApplicationSpec SceneApplication(const Scene& scene) {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = kWindowWidth;
  spec.header.windowHeight = kWindowHeight;
  spec.header.frameRate = 60;
  spec.header.playerControls.types[0] = kControlKeyboard;
  std::copy_n(kPlayerKeys, kControlKeyCount, spec.header.playerControls.keys[0]);

  // The movers: two frames of their own colours that take turns at frame
  // speed 50, images 0 and 1.
  for (const COLORREF colour : {RGB(0xE0, 0x60, 0x20), RGB(0xF0, 0xD0, 0x40)}) {
    tools::ImageItemSpec image = tools::SolidImage(static_cast<std::int16_t>(scene.size.cx),
                                                   static_cast<std::int16_t>(scene.size.cy), colour, kTransparent);
    image.hotSpotX = static_cast<std::int16_t>(scene.hotSpot.x);
    image.hotSpotY = static_cast<std::int16_t>(scene.hotSpot.y);
    spec.banks.images.push_back(image);
  }
  tools::AnimationDirectionSpec frames;
  frames.images = {0, 1};
  frames.minimumSpeed = frames.maximumSpeed = 50;
  tools::MovementSpec movement;
  movement.type = scene.movementType;
  movement.body = scene.body;
  movement.player = scene.player;
  tools::PropertyBlockSpec block;
  block.movements = tools::EncodeMovements(tools::StringWidth::Wide, {movement});
  block.animations = tools::EncodeAnimationBlock({{frames}});
  block.objectFlags = kMoverFlags;
  block.secondFlags = kPropertiesVisibleAtStart;
  tools::DefinitionSpec mover;
  mover.handle = kMover;
  mover.kind = kKindActive;
  mover.name = L"Mover";
  mover.properties = tools::EncodePropertyBlock(block);
  spec.definitions = {mover};

  // A quick backdrop definition and an image per backdrop, colliding by
  // its rectangle; the layer's backdrops open the instances.
  std::vector<StoredFrameInstance> instances;
  for (const Backdrop& backdrop : scene.backdrops) {
    const auto width = static_cast<std::int16_t>(backdrop.rect.right - backdrop.rect.left);
    const auto height = static_cast<std::int16_t>(backdrop.rect.bottom - backdrop.rect.top);
    const auto image = static_cast<std::uint16_t>(spec.banks.images.size());
    spec.banks.images.push_back(tools::SolidImage(width, height, backdrop.colour, kTransparent));
    tools::BackdropPropertiesSpec head;
    head.obstacleType = backdrop.obstacleType;
    head.boxCollision = 1;
    head.width = width;
    head.height = height;
    tools::DefinitionSpec definition;
    definition.handle = static_cast<std::uint16_t>(kMover + 1 + instances.size());
    definition.kind = kKindQuickBackdrop;
    definition.name = L"Backdrop";
    definition.properties = tools::EncodeQuickBackdropProperties(head, image);
    spec.definitions.push_back(definition);
    instances.push_back({static_cast<std::uint16_t>(instances.size()), definition.handle, backdrop.rect.left,
                         backdrop.rect.top, 0, 0, 0, 0});
  }
  tools::LayerSpec layer;
  layer.backdropCount = static_cast<std::uint32_t>(instances.size());

  std::mt19937 random(kSeed);
  const RECT& area = scene.placement;
  for (std::int32_t i = 0; i < kObjects; ++i) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    do {
      x = area.left + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(area.right - area.left));
      y = area.top + static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(area.bottom - area.top));
    } while (!ClearOfObstacles(scene, x, y));
    instances.push_back({static_cast<std::uint16_t>(instances.size()), kMover, x, y, 0, 0, 0, 0});
  }

  tools::FrameSpec frame;
  frame.width = scene.width;
  frame.height = kWindowHeight;
  frame.background = RGB(0x20, 0x30, 0x50);
  frame.virtualRect = RECT{0, 0, scene.width, kWindowHeight};
  // The collision planes cover the frame beyond the window, where most of
  // the platform characters are.
  frame.flags = kFrameWholeFramePlanes;
  frame.layers = {layer};
  frame.instances = instances;
  frame.events = SceneEvents(scene);
  spec.frames = {frame};
  return spec;
}

void PressControls(qvx::test::FakePlatform& platform, std::uint8_t controls) {
  for (int k = 0; k < kControlKeyCount; ++k) platform.keysDown[kPlayerKeys[k]] = (controls >> k) & 1;
}

SceneFigures Measure(qvx::test::FakePlatform& platform, const Scene& scene) {
  SceneFigures figures{};
  const tools::ApplicationDataWriter data = tools::WriteApplication(SceneApplication(scene));
  qvx::test::TempFile file(data.bytes());
  platform.stepPerRead = 5;  // the clock moves as the start reads it
  ApplicationRecord* application =
      OpenApplication(file.path().c_str(), 0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 4);
  figures.started = application && BeginApplicationRun(*application) == 1 &&
                    StepApplication(*application, false) == 1 && application->currentFrame &&
                    application->currentFrame->runHeader;
  platform.stepPerRead = 0;
  if (!figures.started) {
    if (application) CloseApplication(application);
    return figures;
  }
  RunHeader& header = *application->currentFrame->runHeader;
  RunHeaderState& state = *header.state;
  // The cycle reads the keys of the window that has the focus.
  SetActiveWindow(header.mainWindow);

  state.flags |= kRunFixedSpeed;
  int cycles = 0;
  std::uint8_t controlsRead = 0;
  auto cycle = [&] {
    PressControls(platform, ControlsOfCycle(cycles++));
    platform.now += 17;
    state.catchUpTicks = 1;
    RunGameCycle(header);
    controlsRead |= header.controls[0];
  };
  const std::vector<double> times = bench::SortedCycleTimes(cycle, 600);
  figures.blocksPerCycle = bench::HeapBlocksPerCycle(cycle, 100);
  // The cycles in which the heap was asked for blocks (those counted
  // above), such as a scratch pool that grows for the handled lists.
  for (int i = 0; i < kPoolCycles; ++i) {
    qvx::test::CountedHeap heap;
    cycle();
    if (heap.counting() && heap.allocations() > 0) ++figures.heapCycles;
  }
  figures.keysRead = controlsRead != 0;
  // The movement steps alone, as the cycle's object loop calls them (with
  // the checks and the events they raise), the objects' sprites left where
  // they are. The cycle's counters move on as the cycle moves them: the
  // ball bounces once per cycle.
  auto steps = [&] {
    header.controls[0] = ControlsOfCycle(cycles++);
    SwapScratchHalves(state);
    for (std::int32_t i = 0; i < header.objectCapacity; ++i) {
      ObjectHeader* object = header.objects[i].object;
      if (!object || object->kind != kKindActive) continue;
      object->previousHandled = object->currentHandled;
      object->currentHandled = nullptr;
      MotionOf(object)->movementRoutine(object);
      MotionOf(object)->changed = 0;
    }
    ++state.cycleStamp;
    ++state.cycleCounter;
  };
  const std::vector<double> stepTimes = bench::SortedCycleTimes(steps, 600);
  PressControls(platform, 0);
  figures.median = times[times.size() / 2];
  figures.stepsMedian = stepTimes[stepTimes.size() / 2];
  figures.objects = header.liveObjects;
  figures.cycles = state.cycleCount;
  EndApplicationRun(*application);
  CloseApplication(application);
  return figures;
}

std::vector<std::uint8_t> LoopingPath() {
  tools::PathSpec path;
  path.nodes = {{200, 0, 40, 0, L"right"}, {200, 150, 40, 10, L"down"}, {0, 150, 40, 0, L"left"}, {0, 0, 40, 0, L"up"}};
  path.loop = true;
  return tools::EncodePathBody(tools::StringWidth::Wide, path);
}

// The box: walls 8 pixels thick and four blocks of 40 x 40.
std::vector<Backdrop> BallBox() {
  constexpr COLORREF kWall = RGB(0x80, 0x80, 0x90);
  std::vector<Backdrop> box = {{{0, 0, kWindowWidth, 8}, kObstacle, kWall},
                               {{0, kWindowHeight - 8, kWindowWidth, kWindowHeight}, kObstacle, kWall},
                               {{0, 8, 8, kWindowHeight - 8}, kObstacle, kWall},
                               {{kWindowWidth - 8, 8, kWindowWidth, kWindowHeight - 8}, kObstacle, kWall}};
  for (const POINT block : {POINT{150, 110}, POINT{450, 110}, POINT{150, 330}, POINT{450, 330}}) {
    box.push_back({{block.x, block.y, block.x + 40, block.y + 40}, kObstacle, RGB(0xA0, 0x40, 0x40)});
  }
  return box;
}

// The platform frame: a floor from y 400 down, walls 16 pixels thick at
// both ends, and a ladder 24 pixels wide every 256 pixels from the floor
// up to y 200.
constexpr std::int32_t kPlatformWidth = 4096;
constexpr std::int32_t kFloor = 400;
std::vector<Backdrop> PlatformFloor() {
  constexpr COLORREF kGround = RGB(0x60, 0x50, 0x30);
  std::vector<Backdrop> floor = {{{0, kFloor, kPlatformWidth, kWindowHeight}, kObstacle, kGround},
                                 {{0, 0, 16, kFloor}, kObstacle, kGround},
                                 {{kPlatformWidth - 16, 0, kPlatformWidth, kFloor}, kObstacle, kGround}};
  for (std::int32_t x = 256; x < kPlatformWidth; x += 256) {
    floor.push_back({{x, 200, x + 24, kFloor}, kObstacleZone, RGB(0xC0, 0xA0, 0x60)});
  }
  return floor;
}

std::string Trimmed(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace

void BenchMovementScenes(qvx::test::FakePlatform& platform) {
  UpdateScreenSize();
  const Scene scenes[] = {
      {"balls in a box with blocks     ", kBallMovement,
       tools::EncodeBallBody({.speed = 40, .randomizer = 20, .angleSetting = 2, .security = 50}), 0, kWindowWidth,
       BallBox(), kActionBounce, {16, 16}, {8, 8}, {0, 0, kWindowWidth, kWindowHeight}},
      {"platform characters, 4096 wide ", kPlatformMovement,
       tools::EncodePlatformBody({.maximumSpeed = 30, .jumpControl = 2, .gravity = 20, .jumpStrength = 30}), 1,
       kPlatformWidth, PlatformFloor(), kActionStop, {16, 32}, {8, 32}, {0, 32, kPlatformWidth, kFloor}},
      // Their paths reach 200 right and 150 down of where they start.
      {"path followers                 ", kPathMovement, LoopingPath(), 0, kWindowWidth, {}, kNoReaction,
       {16, 16}, {8, 8}, {8, 8, kWindowWidth - 208, kWindowHeight - 158}},
  };
  for (const Scene& scene : scenes) {
    const SceneFigures figures = Measure(platform, scene);
    if (!figures.started) {
      std::printf("movement scene: %s: the written frame did not start\n", scene.name);
      continue;
    }
    std::printf("movement scene: %d %s: median %8.1f us per cycle (goal 2000), steps alone %8.1f us, "
                "heap blocks per cycle %6.3f (%u cycles)\n",
                figures.objects, scene.name, figures.median * 1e6, figures.stepsMedian * 1e6, figures.blocksPerCycle,
                figures.cycles);
    if (figures.heapCycles > 0) {
      std::printf("movement scene: %s: the heap was asked for blocks in %d of %d cycles\n",
                  Trimmed(scene.name).c_str(), figures.heapCycles, kPoolCycles);
    }
    if (scene.player != 0 && !figures.keysRead) {
      std::printf("movement scene: %s: the cycle read no keys (the window had no focus)\n", Trimmed(scene.name).c_str());
    }
  }
}
