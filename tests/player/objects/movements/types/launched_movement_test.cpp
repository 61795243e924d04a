#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_list.h"
#include "objects/movements/movement_plugin_loader.h"
#include "objects/movements/types/physics_bodies.h"
#include "objects/object_instances.h"
#include "player/objects/movements/types/builtin_fixture.h"
#include "qvx/memory.h"
#include "qvx/physics_engine.h"
#include "runner/cycle/physics_link.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

constexpr std::uint16_t kShooter = 1;
constexpr std::uint16_t kShot = 2;
constexpr std::uint16_t kEngine = 3;
constexpr std::uint32_t kEngineIdentifier = 0x42324547;
constexpr std::uint32_t kBallMovement = 0x42423242;  // one of the physics movements
constexpr std::int32_t kShootingAnimation = 6;

// The engine's three routines, logging their calls.
struct EngineCalls {
  std::vector<std::string> lines;
  PhysicsBodyRecord created{};  // as the record stood when the body was made
  std::uint32_t answer = 77;
};
EngineCalls g_engine;

std::uint32_t __cdecl CreateBody(ObjectHeader* engine, float link, float speedFactor, PhysicsBodyRecord* record) {
  g_engine.lines.push_back("create " + std::to_string(engine->number) + " " + std::to_string(link) + " " +
                           std::to_string(speedFactor));
  g_engine.created = *record;
  return g_engine.answer;
}
void __cdecl BodyPosition(ObjectHeader*, std::uint32_t body, std::int32_t* x, std::int32_t* y, float* angle) {
  g_engine.lines.push_back("position " + std::to_string(body));
  *x = 300;
  *y = 40;
  *angle = 1.5f;
}
void __cdecl DestroyBody(ObjectHeader*, std::uint32_t body) { g_engine.lines.push_back("destroy " + std::to_string(body)); }
void __cdecl LinkEngine(ObjectHeader* engine);
void __cdecl RegisterObject(ObjectHeader* engine, ObjectHeader* object);
constexpr auto kLinkEngine = &LinkEngine;
constexpr auto kRegisterObject = &RegisterObject;

std::int32_t QVX_STDCALL SlotRoutine(ObjectHeader*) { return 0; }

class LaunchedTest : public test::BuiltinFixture {
 protected:
  LaunchedTest() {
    g_engine = {};
    Define(kShooter, test::BuiltIn(0, {}), kAnimated);
    Define(kShot, test::BuiltIn(0, {}));
  }

  // A shot of the shoot action: direction, speed and shooter set, then the
  // launched-object movement.
  ObjectHeader* Shoot(ObjectHeader* shooter, std::int32_t x, std::int32_t y, std::int32_t direction,
                      std::int32_t speed) {
    ObjectHeader* shot = Make(kShot, x, y, direction);
    MotionOf(shot)->speed = speed;
    SetObjectMovement(-1, shot, reinterpret_cast<const std::uint8_t*>(shot->properties), nullptr);
    StateOf<LaunchedState>(shot).shooter = shooter;
    return shot;
  }
  bool MarkedForDestruction(const ObjectHeader* object) {
    return (State().destroyLater[object->number / 32] >> (object->number % 32) & 1) != 0;
  }
  LaunchedState& Launched(ObjectHeader* shot) { return StateOf<LaunchedState>(shot); }
};

// The shot waits, unmoving, while its shooter plays animation 6; a
// shooter destroyed meanwhile launches it at once.
TEST_F(LaunchedTest, AShotWaitsForTheShootingAnimation) {
  StartRun();
  ObjectHeader* shooter = Make(kShooter, 10, 10);
  AnimationOf(shooter)->animationNumber = kShootingAnimation;
  ObjectHeader* shot = Shoot(shooter, 50, 50, 0, 16);
  ObjectHeader* other = Shoot(nullptr, 50, 60, 0, 16);
  EXPECT_EQ(Motion(shot->number).movementType, 13);
  EXPECT_EQ(Motion(shot->number).maximumSpeed, 16);
  EXPECT_EQ(Launched(shot).waiting, 1);
  Cycle(shot);
  Cycle(shot);
  EXPECT_EQ(shot->x, 50);
  EXPECT_EQ(Launched(shot).waiting, 1);

  DestroyObject(*frame.runHeader, shooter->number, false);
  EXPECT_EQ(Launched(shot).waiting, 0);
  EXPECT_EQ(Launched(other).waiting, 1) << "another shooter's shot";
  Launched(shot).shooter = nullptr;
  Cycle(shot);
  EXPECT_EQ(shot->x, 52);

  Cycle(other);
  EXPECT_EQ(Launched(other).waiting, 0) << "without a shooter it goes at once";
  EXPECT_EQ(other->x, 52);
}

// A shot lives up to 64 pixels outside the play area (320 x 240 here);
// at 65 its slot's routine is cleared and it is destroyed with the cycle.
TEST_F(LaunchedTest, AShotDiesSixtyFivePixelsOutside) {
  StartRun();
  State().virtualWidth = 320;
  State().virtualHeight = 240;
  struct Case {
    std::int32_t x, y, direction;
    bool dies;
  } const cases[] = {{-63, 100, 16, false}, {-64, 100, 16, true},  {383, 100, 0, false}, {384, 100, 0, true},
                     {100, -63, 8, false},  {100, -64, 8, true},   {100, 303, 24, false}, {100, 304, 24, true}};
  for (const Case& c : cases) {
    ObjectHeader* shot = Shoot(nullptr, c.x, c.y, c.direction, 8);
    frame.runHeader->objects[shot->number].frameRoutine = SlotRoutine;
    State().destroyLaterPending = 0;
    Cycle(shot);
    EXPECT_EQ(MarkedForDestruction(shot), c.dies) << c.x << "," << c.y << " moved to " << shot->x << "," << shot->y;
    EXPECT_EQ(frame.runHeader->objects[shot->number].frameRoutine == nullptr, c.dies);
    EXPECT_EQ(State().destroyLaterPending, c.dies ? 1 : 0);
    DestroyObject(*frame.runHeader, shot->number, true);
  }
}

// A shooter moving with a physics movement hands its shots to the engine
// object: the body is made with the link's float and speed / 250 x 50,
// the engine places the shot every cycle, and destroys the body with it.
class PhysicsShotTest : public LaunchedTest {
 protected:
  PhysicsShotTest() {
    Options().extensionFolder = ProgramFolder() + L"\\movements";
    const std::vector<PluginListEntry> plugins{{0, L"movement_full", {}}};
    EXPECT_EQ(LoadMovementPlugins(application, 1, plugins.data(), plugins.size()), 0);
    tools::MovementSpec movement;
    movement.pluginName = L"movement_full";
    movement.identifier = kBallMovement;
    ObjectDefinition& definition =
        AddMover(kShooter + 10, kAnimated, tools::EncodeMovements(tools::StringWidth::Wide, {movement}));
    MovementListEntry entry{};
    EXPECT_TRUE(FindMovement(definition.properties, 0, entry));
    plugin_ = CreateMovementPluginObject(application, L"movement_full", entry.identifier,
                                         entry.record.bytes + kMovementPluginData,
                                         entry.record.size - kMovementPluginData, kMovementStringsWide);
    std::memcpy(const_cast<std::uint8_t*>(entry.record.bytes) + kMovementPluginObject, &plugin_, sizeof plugin_);
  }
  ~PhysicsShotTest() override {
    if (frame.runHeader) DestroyAllObjects(*frame.runHeader);
    if (plugin_) ReleaseMovementPluginObject(plugin_);
    UnloadMovementPlugins(application);
  }

  // The engine's definition, with a record of `runData` bytes; then the
  // run starts.
  void StartWithEngine(std::int32_t runData = 0x400) {
    AddDefinition({.handle = kEngine,
                   .kind = test::kProbeKind,
                   .identifier = kEngineIdentifier,
                   .runDataSize = static_cast<std::uint32_t>(runData)});
    StartRun();
  }
  // The engine object, with the routines its record holds in its run data.
  ObjectHeader* MakeEngine() {
    const std::int32_t number = Create(kEngine);
    EXPECT_GE(number, 0);
    ObjectHeader* engine = Object(number);
    const std::uint32_t word = 0xABCD1234;
    std::memcpy(reinterpret_cast<std::byte*>(engine) + PhysicsEngineOffset(kPhysicsEngineWord), &word, sizeof word);
    Put(engine, kPhysicsCreateBody, reinterpret_cast<void*>(&CreateBody));
    Put(engine, kPhysicsBodyPosition, reinterpret_cast<void*>(&BodyPosition));
    Put(engine, kPhysicsDestroyBody, reinterpret_cast<void*>(&DestroyBody));
    return engine;
  }
  // A shot of a physics shooter, one cycle on, when the engine answers
  // `answer`: it flies itself at speed 16.
  void ExpectTheShotFliesItself(std::uint32_t answer, const Lines& calls) {
    g_engine.answer = answer;
    ObjectHeader* shooter = MakeShooter();
    MakeEngine();
    ObjectHeader* shot = Shoot(shooter, 50, 50, 0, 16);
    Cycle(shot);
    for (std::string& line : g_engine.lines) line = line.substr(0, line.find(' '));
    EXPECT_EQ(g_engine.lines, calls);
    EXPECT_EQ(Launched(shot).body, 0u);
    EXPECT_EQ(Launched(shot).bodyRecord, nullptr);
    EXPECT_EQ(shot->x, 52);
  }
  // A routine, where the record holds it.
  static void Put(ObjectHeader* engine, std::size_t offset, void* routine) {
    if (engine->recordSize < static_cast<std::int32_t>(PhysicsEngineOffset(offset) + sizeof routine)) return;
    std::memcpy(reinterpret_cast<std::byte*>(engine) + PhysicsEngineOffset(offset), &routine, sizeof routine);
  }
  ObjectHeader* MakeShooter() { return Make(kShooter + 10, 10, 10); }

 private:
  void* plugin_ = nullptr;
};

TEST_F(PhysicsShotTest, TheEngineMovesTheShotOfAPhysicsShooter) {
  StartWithEngine();
  ObjectHeader* shooter = MakeShooter();
  ObjectHeader* engine = MakeEngine();
  ASSERT_TRUE(IsPhysicsMovement(shooter));
  ASSERT_NE(GetPhysicsMovementLink(shooter), nullptr);
  ObjectHeader* shot = Shoot(shooter, 50, 50, 4, 125);
  EXPECT_EQ(State().physicsEngine, engine) << "found as the first shot was set up";

  Cycle(shot);
  EXPECT_EQ(g_engine.lines, (Lines{"create " + std::to_string(engine->number) + " 2.500000 25.000000", "position 77"}));
  const PhysicsBodyRecord& record = g_engine.created;
  EXPECT_EQ(record.engineWord, 0xABCD1234u);
  EXPECT_EQ(record.shot, shot);
  EXPECT_EQ(record.kind, 9);
  EXPECT_EQ(record.engine, engine);
  EXPECT_EQ(record.shotIdentity, static_cast<std::int32_t>(shot->creationNumber) << 16 | shot->number);
  EXPECT_EQ(record.zero4 | record.zero16 | record.zero36[0] | record.zero68[3] | record.zero100, 0u);
  EXPECT_EQ(Launched(shot).body, 77u);
  ASSERT_NE(Launched(shot).bodyRecord, nullptr);
  EXPECT_EQ(Launched(shot).bodyRecord->body, 77u);
  EXPECT_EQ(shot->x, 300);
  EXPECT_EQ(shot->y, 40);
  EXPECT_EQ(Motion(shot->number).angle, 1.5f);
  EXPECT_EQ(Motion(shot->number).direction, 0);

  g_engine.lines.clear();
  DestroyObject(*frame.runHeader, shot->number, false);
  EXPECT_EQ(g_engine.lines, (Lines{"destroy 77"}));
}

// A body the engine refuses (handle 0) leaves the shot flying by itself.
TEST_F(PhysicsShotTest, ARefusedBodyLeavesTheShotFlyingItself) {
  StartWithEngine();
  ExpectTheShotFliesItself(0, {"create"});
}

// An engine whose record holds the first routines but ends before the
// last is never called.
TEST_F(PhysicsShotTest, AnEngineRecordTooShortForItsRoutinesIsNotCalled) {
  StartWithEngine(static_cast<std::int32_t>(PhysicsEngineOffset(kPhysicsDestroyBody)));
  ExpectTheShotFliesItself(77, {});
}

void __cdecl LinkEngine(ObjectHeader* engine) { g_engine.lines.push_back("link " + std::to_string(engine->number)); }
void __cdecl RegisterObject(ObjectHeader*, ObjectHeader* object) {
  g_engine.lines.push_back("register " + std::to_string(object->number));
}

// At the first cycle objects of a physics movement link through their
// instance's two operations, all of them before any finishes, and are not
// registered with the engine; other active objects are.
TEST_F(PhysicsShotTest, PhysicsMoversLinkThroughTheirInstance) {
  StartWithEngine();
  MakeShooter();
  MakeShooter();
  ObjectHeader* plain = Make(kShot, 10, 10);
  ObjectHeader* engine = MakeEngine();
  // Where the engine keeps its own link routine and the one registering
  // an active object.
  std::memcpy(reinterpret_cast<std::byte*>(engine) + 0xBC, &kLinkEngine, sizeof kLinkEngine);
  std::memcpy(reinterpret_cast<std::byte*>(engine) + 0x12C, &kRegisterObject, sizeof kRegisterObject);
  log.Take();
  LinkPhysicsAtFirstCycle(*frame.runHeader);
  EXPECT_EQ(log.Take(), (Lines{"full LinkToPhysics", "full LinkToPhysics", "full FinishPhysicsLink",
                               "full FinishPhysicsLink"}));
  EXPECT_EQ(g_engine.lines,
            (Lines{"link " + std::to_string(engine->number), "register " + std::to_string(plain->number)}));
}

}  // namespace
}  // namespace qvx::player
